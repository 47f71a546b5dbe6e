#pragma once
// Symmetric Convert: rewrites every pose file of the current motion as its left-right mirror
// image. Left and right legs and the two ears exchange their values, head pan and tail pan
// and the body's roll and yaw change sign, and the body position is reflected; the keyframe
// file still names the same poses, and the frames are rebuilt from them at the end.

#include "model/BodyPosture.h"

#include <string>

class CTarvikDoc;
class JointAccess;
class PoseSource;
class Prompter;

// The body values as the mirrored pose stores them: each truncated toward zero, then roll and
// yaw negated and the position reflected across the plane through x = -z.
BodyPosture mirroredBody(const BodyPosture& body);
// The mirror table applied to the joints through setMotor, so limits and the ears' snap hold.
void mirrorJoints(JointAccess& joints);

class SymmetricConvert {
public:
    SymmetricConvert(CTarvikDoc& doc, Prompter& prompter, JointAccess& joints, PoseSource& poses)
        : doc_(doc), prompter_(prompter), joints_(joints), poses_(poses) {}

    void run();

private:
    // False after its message when the conversion must stop at this pose. The pose is
    // applied and mirrored on `applied`.
    bool convert(const std::string& posePath, JointAccess& applied);

    CTarvikDoc& doc_;
    Prompter& prompter_;
    JointAccess& joints_;
    PoseSource& poses_;
};

inline constexpr const char* PoseNotForKoru = "This Pse seems not For KPL-310";
