#pragma once
// Ball and camera paths: straight segments, each of n in-between frames taking n + 1 entries
// of its per-frame table from frame 0 on; the final place is held to the table's end. A file is
// read whole into a scratch table first, so a bad file leaves the tables as they were.

#include "model/Timelines.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

class Prompter;
class SettingsStore;

using BallTable = std::array<BallFrame, MaxFrames>;
using CameraTable = std::array<CameraFrame, MaxFrames>;

struct BallLook {
    float red = 0, green = 0, blue = 0, radius = 0;
};

enum class PathStatus { Read, CannotOpen, TooLarge, BadContent };

enum class PathProblem {
    None,
    MissingNumber, // the text ends before the number
    BadCount,      // a segment or frame count that is not a whole number of 0 or more
    BadValue,      // a value that is not a number a float holds
};

struct PathRead {
    PathStatus status = PathStatus::Read;
    PathProblem problem = PathProblem::None;
    int line = 0;  // of the bad or missing number
    BallLook look; // the ball's colour and radius, once read
    explicit operator bool() const { return status == PathStatus::Read; }
};

// From text; the table is written only when the whole path read. Segments past the table's
// end fill it to its last entry and the rest of the text is not read.
PathRead readBallPath(std::string_view text, BallTable& table);
PathRead readCameraPath(std::string_view text, CameraTable& table);

// From a file, into BallTimeline and CameraTimeline unless told otherwise. A camera path that
// read sets CameraMotionLoaded.
PathRead ReadBallMotion(const std::string& path, BallTable& table = BallTimeline);
PathRead ReadCameraMotion(const std::string& path, CameraTable& table = CameraTimeline);

// The message for a file that opened but did not read, naming the file and the line.
std::string pathProblemMessage(const char* kind, const std::string& path, const PathRead& read);

// Open Ball Motion and Open Camera Motion after their dialogs' folders: the dialog, the
// remembered folder, the reading and its messages. `setBall` is the view's SetBall, called
// once the path read. `showFrameZero` makes frame 0 current before the camera path is read.
bool openBallMotion(Prompter& prompter, SettingsStore& settings,
                    const std::function<void(const BallLook&)>& setBall);
bool openCameraMotion(Prompter& prompter, SettingsStore& settings,
                      const std::function<void()>& showFrameZero);

inline constexpr const char* BallFileOpenError = "Ball file open error";
inline constexpr const char* CameraFileOpenError = "Camera file open error";
