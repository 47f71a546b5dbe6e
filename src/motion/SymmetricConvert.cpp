#include "motion/SymmetricConvert.h"

#include "model/JointAccess.h"
#include "model/KoruJoints.h"
#include "model/ScratchJoints.h"
#include "motion/CTarvikDoc.h"
#include "motion/CannotOpen.h"
#include "motion/DocumentWindows.h"
#include "motion/MotionNumbers.h"
#include "motion/PoseFile.h"
#include "motion/PoseSource.h"
#include "motion/SaveOffers.h"
#include "platform/FileIdentity.h"
#include "platform/Prompter.h"
#include "platform/SaveReport.h"
#include "platform/WholeFileWriting.h"

#include <optional>
#include <set>
#include <vector>

namespace {

// Six reals after a version 1.2 header, whatever the header's length.
constexpr PoseReadOptions ConvertPoseReading{0, PoseNumbers::Reals, false, false};

constexpr int HeadPan = 1;
constexpr int TailPan = 19;

std::string name(int position) {
    return std::string(KoruJoints[static_cast<std::size_t>(position)].usbName);
}

void negate(JointAccess& joints, int position) {
    joints.setMotor(name(position), -joints.getMotor(name(position)));
}

// Both values are taken before either is set.
void exchange(JointAccess& joints, int a, int b) {
    const float first = joints.getMotor(name(a));
    const float second = joints.getMotor(name(b));
    joints.setMotor(name(a), second);
    joints.setMotor(name(b), first);
}

void exchangeLegs(JointAccess& joints, int left, int right) {
    for (int j = 0; j < 3; ++j)
        exchange(joints, left + j, right + j);
}

} // namespace

BodyPosture mirroredBody(const BodyPosture& body) {
    const BodyFrame whole = truncatedBody(body);
    BodyPosture mirrored;
    mirrored[BodyRoll] = -static_cast<double>(whole.roll);
    mirrored[BodyPitch] = whole.pitch;
    mirrored[BodyYaw] = -static_cast<double>(whole.yaw);
    mirrored[BodyHeight] = whole.height;
    mirrored[BodyX] = -static_cast<double>(whole.z);
    mirrored[BodyZ] = -static_cast<double>(whole.x);
    return mirrored;
}

void mirrorJoints(JointAccess& joints) {
    negate(joints, HeadPan);
    exchange(joints, KoruLeftEar, KoruLeftEar + 1);
    exchangeLegs(joints, KoruLeftFrontLeg, KoruRightFrontLeg);
    exchangeLegs(joints, KoruLeftRearLeg, KoruRightRearLeg);
    negate(joints, TailPan);
}

bool SymmetricConvert::convert(const std::string& posePath, JointAccess& applied) {
    const PoseBytes bytes = poses_.read(posePath);
    if (!bytes) {
        prompter_.message(unreadPoseMessage(posePath, bytes, cannotOpen(posePath)),
                          MessageIcon::Warning);
        return false;
    }
    const std::string cannotWrite = "Can't open output file: " + posePath;
    // A folder that takes no new file stops the conversion before the pose is looked at.
    if (tellRefusal(prompter_, folderRefusal(posePath), cannotWrite, MessageIcon::Warning))
        return false;
    const PoseFile pose = readPose(*bytes, ConvertPoseReading);
    if (pose.header != PoseHeader::Version12) {
        prompter_.message(PoseNotVersion12, MessageIcon::Warning);
        return false;
    }
    if (pose.declaredCount != KoruJointCount) {
        prompter_.message(PoseNotForKoru, MessageIcon::Warning);
        return false;
    }
    applyPoseEntries(pose, applied);
    mirrorJoints(applied);
    // The converted pose takes the old one's place once it is whole: a pose that may not be
    // replaced is one that can't be deleted.
    if (tellSaveRefusal(prompter_, posePath, "Error: Can't Delete Pse file", MessageIcon::Warning))
        return false;
    const WriteResult written =
        writeFileWhole(posePath, writePose(mirroredBody(pose.body), applied.jointValues()));
    // Once the pose is replaced it is converted, whether or not its folder could be synced.
    return tellWrite(prompter_, posePath, written,
                     written.status == WriteStatus::CannotReplace ? "Error: Can't Move Pse file"
                                                                  : cannotWrite,
                     MessageIcon::Warning);
}

void SymmetricConvert::run() {
    if (!prompter_.ask("Do you really want to convert current motion symmetrically?",
                       MessageIcon::Warning))
        return;
    if (!doc_.OfferToSaveEdited(OfferingAction::SymmetricConvert))
        return;
    DocumentWindows* windows = doc_.windows();
    if (!windows)
        return;
    // A pose named two ways (a link, a second hard link) is still one file: mirrored twice it
    // would come back unchanged. Each is known by the file it was before any was replaced.
    std::vector<std::optional<FileIdentity>> poses;
    for (int k = 0; k < windows->keyframeCount(); ++k)
        poses.push_back(identityOf(windows->posePath(k)));
    std::set<FileIdentity> converted;
    // The poses are mirrored on a copy of the joints that starts from frame 0: a stop leaves
    // the joints and the built frames as they were.
    ScratchJoints applied(joints_);
    applied.loadFrame(0);
    for (int k = 0; k < windows->keyframeCount(); ++k) {
        const std::optional<FileIdentity>& pose = poses[static_cast<std::size_t>(k)];
        if (pose && !converted.insert(*pose).second)
            continue;
        if (!convert(windows->posePath(k), applied))
            return;
    }
    // The mirrored frame 0 replaces the pose; the keyframe list stays, edited or not.
    windows->rebuildFrames();
    editedPoseReplaced();
}
