#pragma once
// The keyframe motion file (".kfm"): the keyframe count, then per keyframe its pose file path
// and a line of the pose's joint values in radians; between keyframes the number of
// in-between frames. The program's readers take the paths and intervals and ignore the values.

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t MaxKfmPathLength = 127;

enum class KfmStop {
    Complete,
    EndedEarly,  // fewer keyframes than the count announced
    BadNumber,   // the count or an interval is no number of 0 or more
    PathTooLong, // a path of more than 127 characters
};

struct KfmKeyframe {
    // In-between frames from the previous keyframe to this one; 0 for the first.
    int intervalBefore = 0;
    std::string path; // as stored: either separator
};

struct KfmFile {
    // False: not a keyframe file at all (empty, or no count of 0 or more first).
    bool countRead = false;
    int declaredCount = 0;
    std::vector<KfmKeyframe> keyframes; // those read before any stop
    KfmStop stop = KfmStop::Complete;
    int stopLine = 0; // 1 for the first line; where a bad number or path was met
};

KfmFile readKfm(std::string_view text);

struct KfmWriteKeyframe {
    std::string path; // as it is to be stored
    // Interval after this keyframe; the last keyframe's is not written.
    int interval = 0;
    std::vector<float> degrees; // the pose file's joint values in its order
};

// Values become radians with pi as 3.1416, "%f " each; the file ends after the last value's
// blank without a final newline.
std::string writeKfm(const std::vector<KfmWriteKeyframe>& keyframes);
