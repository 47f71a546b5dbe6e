#pragma once
// The "Check" button's two rules: no joint moves faster between two keyframes than its speed
// limit allows, and neither ear stays open for more than 15 frames in a row. The speed rule
// runs inside a linear build; the ear rule walks the built frames.

#include <functional>
#include <string>
#include <string_view>

class FrameBuilder;
class JointAccess;
class KeyframeList;
class Prompter;
struct FrameBuildResult;

// Degrees a 16 ms frame; 0.01 for a name that is none of the twenty joints.
float speedLimitOf(std::string_view usbName);

// The longest run of open frames an ear may have.
inline constexpr int LongestEarOpening = 15;

class MotionChecks {
public:
    // What the check needs of the panel and the view.
    struct Hooks {
        // The linear build (the panel's RebuildFrames): false when it stopped on a pose file
        // that could not be opened.
        std::function<bool()> rebuildFrames;
        // Makes a frame current without drawing it; by default CurrentFrame := frame and the
        // joints loaded from it.
        std::function<void(int frame)> setFrame;
        // The last frame index of the last complete build; by default the list's.
        std::function<int()> lastFrameIndex;
        // Draws the frame the ear rule stopped at, with the slider, so that the view shows the
        // frame the slider shows; by default nothing is drawn.
        std::function<void(int frame)> showFrame;
    };

    MotionChecks(const KeyframeList& list, JointAccess& joints, Prompter& prompter)
        : list_(list), joints_(joints), prompter_(prompter) {}

    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // Builds with the speed check and keeps the speed-check flag the build left.
    FrameBuildResult rebuild(FrameBuilder& builder);
    // Step d of the joint between keyframes `pair` and pair + 1: 1 when it passes, 0 when not
    // (the message shown), and 0 at once outside Check's own build.
    int CheckSpeed(float d, const std::string& name, int pair);
    // Rebuilds with the speed check (two or more keyframes), then walks frames 0 to the last
    // frame index - 1; false at the first ear open for more than 15 frames (the message shown).
    // The frame it stopped at is left current and shown.
    bool CheckEars();
    // "Check OK!" when both rules passed after a build that completed.
    void OnCheck();

    bool speedCheckPassed() const { return speedCheckFlag_; }

private:
    void makeCurrent(int frame);

    const KeyframeList& list_;
    JointAccess& joints_;
    Prompter& prompter_;
    Hooks hooks_;
    // Set only while Check runs its frame build.
    bool checking_ = false;
    // Set at the start of every linear build, cleared by the first step that does not pass.
    bool speedCheckFlag_ = true;
    bool buildCompleted_ = true;
};
