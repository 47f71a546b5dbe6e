#pragma once
// Export Motion as CSV: the joint angles of every frame, one line a frame, for other tools.

#include <functional>
#include <string>

class JointAccess;
class Prompter;

// Frames 0 to lastFrame, each made current through `setFrame` (the view's SetFrame, which never
// draws) and then read from the joints: "%f," per joint in the registry's key order and a line
// end. The last frame stays current.
std::string motionCsv(int lastFrame, const std::function<void(int)>& setFrame,
                      const JointAccess& joints);

// The command after its enable check: the save dialog ("motiondata.csv", no remembered folder),
// then the file written whole; "Can't open file: %s" (warning icon) when it cannot be, asked
// before any frame is made current. False when cancelled or not written.
bool exportMotionCsv(Prompter& prompter, int lastFrame, const std::function<void(int)>& setFrame,
                     const JointAccess& joints);
