#pragma once
// The Motion Control panel: the keyframe list of the motion being edited, the frame slider and
// the play buttons. The document fills and reads the list; the view drives the frame display and
// playback through it.

#include <QDialog>
#include <string>
#include <vector>

class CTarvikView;
class Prompter;
class SettingsStore;

class rkMotionDialog : public QDialog {
    Q_OBJECT
public:
    rkMotionDialog(CTarvikView* view, SettingsStore& settings, Prompter& prompter);
    ~rkMotionDialog() override;

    // The document's list operations.
    void OnDeleteAll();
    void AppendPose(const std::string& path);
    void SetLastInterval(int interval);
    void RebuildFrames();

    // Read access for the document's writers and the exports.
    int GetKeyframeCount() const;
    std::string GetPosePath(int keyframe) const;
    int GetInterval(int keyframe) const;
    std::string GetMotionRoot() const;
    bool IsUseMotionRootChecked() const;

    // Read by the view's playback.
    int GetFrameDuration() const;
    bool IsLoopChecked() const;
    int GetLastFrameIndex() const;

    // Frame display.
    void ShowKeyframeOfFrame(int frame);
    void SetFrameCount(int lastFrameIndex);
    void SetFrameCountQuiet(int lastFrameIndex);
    void ShowFrame(int frame);
    void OnLinear();

    // Playback controls, also reached from the view's lower tool bar.
    void OnPlay();
    void OnPause();
    void OnStop();
    void OnRewind();
    void OnFastForward();
    void OnFrameBack();
    void OnFrameForward();
    void OnPlayFinished();
    void ResetPlayButtons();
    void SetPlayingButtons();
    void DisablePlayButtons();

    void PlaceBesideView();
    void AskSaveEditedPose();
    void UpdateCounters();
    void UpdateRootLabel();

    // The keyframe list commands of the panel's buttons.
    void OnAddPose();
    void OnInsertPose();
    void OnDeletePose();
    void OnCopy();
    void OnPaste();

private:
    CTarvikView* view_;
    SettingsStore& settings_;
    Prompter& prompter_;

    std::vector<std::string> posePaths_;
    std::vector<int> intervals_;
    int lastFrameIndex_ = 0;
    bool loop_ = false;
    bool useMotionRoot_ = true;
    std::string motionRoot_;
};
