#pragma once
// The movie export's AVI file, written through FFmpeg's AVI muxer at 10 frames a second.
// Full frames are the view's rows as they come, turned to blue, green, red and padded to four
// bytes ("DIB "); the other choices go through libavcodec's encoders.

#include "platform/MovieMaking.h"

#include <memory>

// The compressors this machine's libavcodec has, full frames first; those that cannot take a
// picture of this size say why. Encoders that halve the colour resolution need even sizes.
std::vector<MovieEncoder> movieEncodersFor(int width, int height);

class AviMovieWriter : public MovieWriter {
public:
    AviMovieWriter();
    ~AviMovieWriter() override;
    AviMovieWriter(const AviMovieWriter&) = delete;
    AviMovieWriter& operator=(const AviMovieWriter&) = delete;

    MovieError open(const std::string& path, int width, int height,
                    const MovieCompression& compression) override;
    MovieError writeFrame(std::span<const std::uint8_t> rgbRowsBottomUp) override;
    MovieError finish() override;

    int framesWritten() const { return frames_; }
    std::string failureReason() const override { return reason_; }
    std::string notYetSafe() const override { return notYetSafe_; }

private:
    struct Movie;
    MovieError fail(MovieError error);

    std::unique_ptr<Movie> movie_;
    MovieError failed_ = MovieError::None;
    std::string reason_;
    std::string notYetSafe_;
    int frames_ = 0;
};
