#pragma once
// Reading the robot's joint angles into the edited pose (a capture) and sending the edited
// pose to the robot (Set Pose) over its console. Both run on the controlling thread, with the
// reader thread stopped so that no one else reads the socket meanwhile.

#include "link/ConsoleConnection.h"

#include <chrono>
#include <functional>

class JointAccess;

// Which joints of the dump a capture applies, by their place in it.
enum class CapturePart { All, Head, FrontLegs, RearLegs };
bool capturesPosition(CapturePart part, int position);

enum class CaptureOutcome {
    Captured,        // all 18 pairs read
    SendFailed,      // the CR could not be sent
    BadDump,         // a line too long or one that does not read
    TimedOut,        // the dump did not come whole within the limit
    ConnectionEnded, // the robot closed the connection or the read failed
};

// Sends a CR and reads the dump; each pair of `part` goes to the joint of its name as soon as
// it is read, so joints applied before a failure stay applied.
CaptureOutcome capturePose(ConsoleConnection& console, JointAccess& joints, CapturePart part,
                           std::chrono::milliseconds limit);

// Waits more than the given time; the panel keeps its window live meanwhile. False abandons
// the upload at once (the panel went away during the wait).
using PaceWait = std::function<bool(std::chrono::milliseconds)>;

enum class UploadOutcome { Sent, SendFailed, Abandoned };

// "99\r", then one line per joint in the registry's key order. The robot takes the lines
// only when each comes on its own: more than 50 ms after "99\r" and more than 10 ms after
// each line. The pose is taken once, before the first send. After a failed send the lines
// after it are not sent.
UploadOutcome uploadPose(ConsoleConnection& console, const JointAccess& joints,
                         const PaceWait& wait);

inline constexpr std::chrono::milliseconds UploadStartPause{50};
inline constexpr std::chrono::milliseconds UploadLinePause{10};
