#pragma once
// What the movie export asks of the platform: a chooser of the compressor and a writer that
// takes the frames as the view reads them. Both stand behind these interfaces so the export's
// logic is driven in tests without a dialog or a codec library.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One compressor the chooser lists: a key of ours, the text shown for it and, when it cannot
// take the picture's size, why ("needs an even width"); such a compressor is shown disabled.
struct MovieEncoder {
    std::string key;
    std::string label;
    std::string unavailable;
    bool operator==(const MovieEncoder&) const = default;
};

// The key of the full frames, always offered first: the rows exactly as the view reads them.
inline constexpr const char* UncompressedMovieKey = "dib";

inline constexpr int DefaultMovieQuality = 75;

struct MovieCompression {
    std::string encoder = UncompressedMovieKey;
    int keyFrameEvery = 0;             // frames; 0 leaves the compressor its own interval
    int dataRateKBPerSecond = 0;       // 0 leaves the rate to the quality
    int quality = DefaultMovieQuality; // 0 to 100
};

class MovieCompressorChooser {
public:
    virtual ~MovieCompressorChooser() = default;
    // The user's choice among `offered`, or nothing when cancelled.
    virtual std::optional<MovieCompression> choose(const std::vector<MovieEncoder>& offered) = 0;
};

enum class MovieError { None, CantOpenFile, CantCreateStream, CantSetFormat, CantWrite };

// The message the export shows for a failure (warning icon); empty for none.
inline std::string movieErrorText(MovieError error) {
    switch (error) {
    case MovieError::None:
        return {};
    case MovieError::CantOpenFile:
        return "Can't Open AVI File";
    case MovieError::CantCreateStream:
        return "Can't Create AVI Stream";
    case MovieError::CantSetFormat:
        return "Can't Set Stream Format";
    case MovieError::CantWrite:
        return "Can't Write to AVI Stream";
    }
    return {};
}

inline constexpr const char* CantChooseCompressorText = "Can't Choose Compress method";

// A movie of 10 frames a second. The file appears at the path only when `finish` succeeds;
// until then, and after any failure, the path keeps what it had. After a failure every later
// call fails too.
class MovieWriter {
public:
    virtual ~MovieWriter() = default;
    virtual MovieError open(const std::string& path, int width, int height,
                            const MovieCompression& compression) = 0;
    // `height` rows of `width` red, green, blue triples, the bottom row first.
    virtual MovieError writeFrame(std::span<const std::uint8_t> rgbRowsBottomUp) = 0;
    virtual MovieError finish() = 0;
    // The system's text of the failure that stopped the movie, where the system gave one.
    virtual std::string failureReason() const { return {}; }
    // After a finish that succeeded: the system's text when the movie's folder could not be
    // synced, so that the movie may not yet be safe on disk; empty otherwise.
    virtual std::string notYetSafe() const { return {}; }
};
