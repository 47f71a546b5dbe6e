#pragma once
// The keyframe motion file (".kfm"): the keyframe count, then per keyframe its pose file path
// and a line of the pose's joint values in radians; between keyframes the number of
// in-between frames. The program's readers take the paths and intervals and ignore the values.

#include <climits>
#include <string>
#include <string_view>
#include <vector>

// The longest path the system opens: its path limit less the terminating NUL.
#ifdef PATH_MAX
inline constexpr std::size_t MaxKfmPathLength = PATH_MAX - 1;
#else
inline constexpr std::size_t MaxKfmPathLength = 4095;
#endif

enum class KfmStop {
    Complete,
    EndedEarly,  // fewer keyframes than the count announced
    BadNumber,   // the count or an interval is no number of 0 or more
    PathTooLong, // a path longer than MaxKfmPathLength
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

// Why a pose path, in its native form, would not read back from a keyframe file as it was
// written: the reader takes a path as one word, and reads '\' as a folder separator.
enum class KfmPathFault {
    None,
    Empty,     // nothing to write: the reader would take the next word for the path
    Blank,     // a blank, tab, line end or another character the reader splits words at
    Backslash, // a '\' in a name, which comes back as a separator
    TooLong,   // longer than MaxKfmPathLength
};
KfmPathFault kfmPathFault(std::string_view nativePath);
// The message that refuses a save for the path of that pose.
std::string kfmPathRefusal(const std::string& posePath, KfmPathFault fault);
