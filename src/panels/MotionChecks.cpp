#include "panels/MotionChecks.h"

#include "model/JointAccess.h"
#include "model/KoruJoints.h"
#include "model/Timelines.h"
#include "panels/FrameBuilder.h"
#include "panels/KeyframeList.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The robot's own speed limits, degrees a frame, in the facts table's order.
constexpr std::array<float, KoruJointCount> SpeedLimits = {
    2.92f, 9.72f, 5.3f,  9.3f, // head tilt, pan, second tilt, mouth
    30.0f, 30.0f,              // the ears
    4.46f, 4.84f, 4.84f,       // each leg's J1, J2, J3
    4.46f, 4.84f, 4.84f,       //
    4.46f, 4.84f, 4.84f,       //
    4.46f, 4.84f, 4.84f,       //
    4.1f,  4.1f,               // tail tilt and pan
};
constexpr float UnlistedSpeedLimit = 0.01f;

const std::string LeftEar{KoruJoints[KoruLeftEar].usbName};
const std::string RightEar{KoruJoints[KoruLeftEar + 1].usbName};

std::string tooFastText(const std::string& name, int pair, const KeyframeList& list, float step,
                        float limit) {
    return "Oops!\nIt seems Too Fast Motion\nPRM: " + name + "\nAt Keframe: " + formatInt(pair) +
           ": " + fileNameOf(list.path(pair)) + " -> " + formatInt(pair + 1) + ": " +
           fileNameOf(list.path(pair + 1)) + " \ndx:" + formatReal(step) +
           " > LIMIT:" + formatReal(limit);
}

} // namespace

float speedLimitOf(std::string_view usbName) {
    if (const std::optional<int> position = koruJointPosition(usbName))
        return SpeedLimits[static_cast<std::size_t>(*position)];
    return UnlistedSpeedLimit;
}

FrameBuildResult MotionChecks::rebuild(FrameBuilder& builder) {
    builder.setSpeedCheck([this](float d, const std::string& name, int pair) {
        return CheckSpeed(d, name, pair) != 0;
    });
    const FrameBuildResult result = builder.rebuildFrames();
    speedCheckFlag_ = result.speedCheckPassed;
    return result;
}

int MotionChecks::CheckSpeed(float d, const std::string& name, int pair) {
    // An ordinary build thereby stops calling the check after its first call.
    if (!checking_)
        return 0;
    const float limit = speedLimitOf(name);
    const float step = std::fabs(d);
    if (step <= limit)
        return 1;
    prompter_.message(tooFastText(name, pair, list_, step, limit), MessageIcon::Warning);
    return 0;
}

bool MotionChecks::CheckEars() {
    buildCompleted_ = true;
    if (list_.count() >= 2 && hooks_.rebuildFrames) {
        checking_ = true;
        buildCompleted_ = hooks_.rebuildFrames();
        checking_ = false;
    }
    int leftRun = 0;
    int rightRun = 0;
    const int last = hooks_.lastFrameIndex ? hooks_.lastFrameIndex() : list_.lastFrameIndex();
    // Counts the ear's open run; false once the run is too long (the message shown).
    auto earPasses = [&](const std::string& ear, int& run, const char* side, int frame) {
        if (joints_.getMotor(ear) <= 0.0f) {
            run = 0;
            return true;
        }
        if (++run <= LongestEarOpening)
            return true;
        prompter_.message(std::string(side) + " Ear is Opened Too Long Time at frame " +
                              formatInt(frame) + " !",
                          MessageIcon::Warning);
        return false;
    };
    // The last frame itself is not examined.
    bool passed = true;
    int frame = 0;
    for (; frame < last; ++frame) {
        makeCurrent(frame);
        if (!earPasses(LeftEar, leftRun, "Left", frame) ||
            !earPasses(RightEar, rightRun, "Right", frame)) {
            passed = false;
            break;
        }
    }
    if (last > 0 && hooks_.showFrame)
        hooks_.showFrame(std::min(frame, last - 1));
    return passed;
}

void MotionChecks::makeCurrent(int frame) {
    if (hooks_.setFrame) {
        hooks_.setFrame(frame);
        return;
    }
    CurrentFrame = frame;
    joints_.loadFrame(frame);
}

void MotionChecks::OnCheck() {
    // A build that stopped on a missing pose checked only part of the motion.
    if (CheckEars() && speedCheckFlag_ && buildCompleted_)
        prompter_.message("Check OK!", MessageIcon::Information);
}
