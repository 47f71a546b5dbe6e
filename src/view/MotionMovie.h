#pragma once
// The motion movie: every sixth motion frame from 0 to the last, each made current, drawn and
// read back, written at 10 frames a second through the compressor the user chooses, with the
// progress on the status line. Written against the movie interfaces and a frame source, so the
// order, the percentages and the texts are driven without a window or a codec.

#include "platform/MovieMaking.h"

#include <cstdint>
#include <string>
#include <vector>

class Prompter;
class SettingsStore;

// What the export asks of the view.
class MovieFrameSource {
public:
    virtual ~MovieFrameSource() = default;
    // Makes the motion frame current, draws it and reads it into `rgb` (already sized
    // 3 x width x height): rows of red, green, blue triples, the bottom row first.
    virtual void drawFrame(int frame, std::vector<std::uint8_t>& rgb) = 0;
    virtual void setStatusText(const std::string& text) = 0;
};

// One motion frame in six: 96 ms of motion apart at 16 ms a frame.
inline constexpr int MovieFrameStep = 6;

// 100 x frame / last in whole numbers; 100 for a motion of one frame.
int moviePercent(int frame, int lastFrame);
std::string movieProgressText(int frame, int lastFrame);
std::string movieStartText();
inline constexpr const char* MovieDoneText = "Saveing AVI File.... done.";

struct MotionMovieSize {
    int width = 0;
    int height = 0;
    int lastFrame = 0;
};

// The export after the save dialog: the chooser, the writer at `path`, the frames. Every
// failure shows its message and leaves the path as it was. True when the movie was written.
bool writeMotionMovie(Prompter& prompter, MovieCompressorChooser& chooser,
                      const std::vector<MovieEncoder>& offered, MovieWriter& writer,
                      MovieFrameSource& source, const std::string& path, MotionMovieSize size);

// Save Motion Movie: the save dialog starting in "AnimFilePath", the folder remembered, then
// the export.
bool saveMotionMovie(Prompter& prompter, SettingsStore& settings, MovieCompressorChooser& chooser,
                     const std::vector<MovieEncoder>& offered, MovieWriter& writer,
                     MovieFrameSource& source, MotionMovieSize size);
