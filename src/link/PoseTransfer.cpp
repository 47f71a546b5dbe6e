/*
 * Runs the robot console's two exchanges. A capture sends a CR, then reads the joint dump one byte
 * at a time against a single deadline, and applies each pair the chosen part covers as soon as it
 * is read. An upload sends "99\r" and then one line per joint, and between sends it waits through
 * the panel's PaceWait. Both return at the first failure as an outcome.
 */
#include "link/PoseTransfer.h"

#include "link/JointDump.h"
#include "link/PoseUploadLine.h"
#include "model/JointAccess.h"

// Positions are places in the dump, not joint names. Head takes 0 to 3, the front legs 6 to 8 and
// 12 to 14, the rear legs 9 to 11 and 15 to 17, and only All takes 4 and 5.
bool capturesPosition(CapturePart part, int position) {
    switch (part) {
    case CapturePart::All:
        return position >= 0 && position < DumpJointCount;
    case CapturePart::Head:
        return position >= 0 && position <= 3;
    case CapturePart::FrontLegs:
        return (position >= 6 && position <= 8) || (position >= 12 && position <= 14);
    case CapturePart::RearLegs:
        return (position >= 9 && position <= 11) || (position >= 15 && position <= 17);
    }
    // Reached only for a value outside the enum.
    return false;
}

CaptureOutcome capturePose(ConsoleConnection& console, JointAccess& joints, CapturePart part,
                           std::chrono::milliseconds limit) {
    // The header scan passes over whatever is left of earlier replies.
    console.takeReplies();
    if (!console.send("\r"))
        return CaptureOutcome::SendFailed;
    // The deadline is fixed once, so the limit covers the whole dump and not each byte.
    const auto deadline = ConsoleConnection::Clock::now() + limit;
    JointDumpReader dump;
    for (;;) {
        char byte = 0;
        switch (console.ReadConsoleByte(byte, deadline)) {
        case ConsoleConnection::Read::Byte:
            break;
        case ConsoleConnection::Read::TimedOut:
            return CaptureOutcome::TimedOut;
        case ConsoleConnection::Read::Closed:
        case ConsoleConnection::Read::Failed:
            return CaptureOutcome::ConnectionEnded;
        }
        const JointDumpReader::Step step = dump.feed(byte);
        if (step == JointDumpReader::Step::Bad)
            return CaptureOutcome::BadDump;
        // Any step other than a bad dump or a whole pair just moves the reader on.
        if (step != JointDumpReader::Step::Joint)
            continue;
        // Pairs outside the part are still read, so the reader keeps its place and can reach the
        // dump's end.
        if (capturesPosition(part, dump.joint().position))
            joints.setMotor(dump.joint().name, dump.joint().degrees);
        if (dump.done())
            return CaptureOutcome::Captured;
    }
}

UploadOutcome uploadPose(ConsoleConnection& console, const JointAccess& joints,
                         const PaceWait& wait) {
    const std::vector<JointValue> pose = joints.jointValues();
    // The reader thread stops before anything is sent, so the robot's replies to the upload are
    // not read meanwhile.
    console.stopReader();
    if (!console.send("99\r"))
        return UploadOutcome::SendFailed;
    if (!wait(UploadStartPause))
        return UploadOutcome::Abandoned;
    for (const JointValue& joint : pose) {
        if (!console.send(poseUploadLine(joint.degrees)))
            return UploadOutcome::SendFailed;
        if (!wait(UploadLinePause))
            return UploadOutcome::Abandoned;
    }
    return UploadOutcome::Sent;
}
