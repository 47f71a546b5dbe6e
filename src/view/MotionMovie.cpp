/*
 * Writes the playback as an AVI movie. saveMotionMovie asks for the path, starting in the folder
 * last used, stores that folder, and passes on to writeMotionMovie. That function checks the frame
 * size, asks for a compression and opens the writer. It then draws every MovieFrameStep-th frame
 * into one RGB buffer, writes it, updates the status line and finishes the file. Each failure
 * shows a message and gives false; a writer error first shows the system's reason when there is
 * one.
 */
#include "view/MotionMovie.h"

#include "content/LastError.h"
#include "motion/DocumentSettings.h"
#include "platform/DibRows.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/SettingsStore.h"
#include "platform/TextFormat.h"
#include "platform/WholeFileWriting.h"

#include <cstddef>
#include <limits>
#include <new>
#include <stdexcept>

namespace {

constexpr const char* AviFilter = "AVI file(*.avi) | *.avi||";

// The bitmap header's image size is a 32-bit field: a frame larger than it holds can't be
// described.
bool frameDescribable(int width, int height) {
    if (width <= 0 || height <= 0)
        return false;
    // The multiplication is done in 64 bits so that the product itself can't overflow before the
    // 32-bit comparison.
    const auto bytes = static_cast<unsigned long long>(dibRowBytes(width)) *
                       static_cast<unsigned long long>(height);
    return bytes <= std::numeric_limits<std::uint32_t>::max();
}

// A movie that could not be written whole, or whose file was refused, shows the system's
// reason first, as the file commands show it, then the export's own message.
bool failed(Prompter& prompter, MovieError error, const MovieWriter& writer) {
    // Only open and write errors carry the system's reason; any other error shows the export's
    // message alone.
    if (const std::string reason = writer.failureReason();
        (error == MovieError::CantWrite || error == MovieError::CantOpenFile) && !reason.empty())
        ShowLastError(prompter, reason);
    prompter.message(movieErrorText(error), MessageIcon::Warning);
    return false;
}

} // namespace

int moviePercent(int frame, int lastFrame) {
    // A motion whose last frame is 0 counts as done at 100. Otherwise, frame 30 of 120 gives 25;
    // the 64-bit product keeps large frame numbers from overflowing.
    if (lastFrame <= 0)
        return 100;
    return static_cast<int>(100LL * frame / lastFrame);
}

// The two spellings of the status line are the program's own.
std::string movieStartText() {
    return "Saving AVI File.... 0 % ";
}

std::string movieProgressText(int frame, int lastFrame) {
    return "Saveing AVI File.... " + formatInt(moviePercent(frame, lastFrame)) + " % ";
}

bool writeMotionMovie(Prompter& prompter, MovieCompressorChooser& chooser,
                      const std::vector<MovieEncoder>& offered, MovieWriter& writer,
                      MovieFrameSource& source, const std::string& path, MotionMovieSize size) {
    // A frame too large to describe is reported as a memory failure, before any dialog is shown or
    // any file is opened.
    if (!frameDescribable(size.width, size.height)) {
        prompter.message("Can't allocate memory", MessageIcon::Warning);
        return false;
    }
    // Cancelling the compressor choice ends the export here, before the file is opened.
    const std::optional<MovieCompression> compression = chooser.choose(offered);
    if (!compression) {
        prompter.message(CantChooseCompressorText, MessageIcon::Warning);
        return false;
    }
    if (const MovieError error = writer.open(path, size.width, size.height, *compression);
        error != MovieError::None)
        return failed(prompter, error, writer);
    source.setStatusText(movieStartText());

    // One buffer of 3 bytes a pixel is reused for every frame.
    std::vector<std::uint8_t> rgb;
    try {
        rgb.resize(3 * static_cast<std::size_t>(size.width) *
                   static_cast<std::size_t>(size.height));
    } catch (const std::bad_alloc&) {
        prompter.message("Can't Allocate Image Buffer", MessageIcon::Stop);
        return false;
    } catch (const std::length_error&) {
        prompter.message("Can't Allocate Image Buffer", MessageIcon::Stop);
        return false;
    }
    // Frames go 0, step, 2 × step and so on. The frame lastFrame itself is written only when it is
    // a multiple of MovieFrameStep.
    for (int frame = 0; frame <= size.lastFrame; frame += MovieFrameStep) {
        source.drawFrame(frame, rgb);
        source.setStatusText(movieProgressText(frame, size.lastFrame));
        if (const MovieError error = writer.writeFrame(rgb); error != MovieError::None)
            return failed(prompter, error, writer);
    }
    if (const MovieError error = writer.finish(); error != MovieError::None)
        return failed(prompter, error, writer);
    // Done is shown once finish has succeeded, even if a notYetSafe warning then follows.
    source.setStatusText(MovieDoneText);
    // A non-empty notYetSafe reason only adds a warning; the export still returns true.
    if (const std::string reason = writer.notYetSafe(); !reason.empty())
        prompter.message(notYetSafeMessage(path, reason), MessageIcon::Warning);
    return true;
}

bool saveMotionMovie(Prompter& prompter, SettingsStore& settings, MovieCompressorChooser& chooser,
                     const std::vector<MovieEncoder>& offered, MovieWriter& writer,
                     MovieFrameSource& source, MotionMovieSize size) {
    // The save dialog offers motion.avi in the folder last saved to; cancelling gives false with
    // no message.
    const auto path = prompter.chooseFile(saveFileDialog(
        AviFilter, "avi", "motion.avi", settings.getString(FileSection, AnimFilePathKey, "")));
    if (!path)
        return false;
    // The folder is stored before writing, so it is kept even when the export then fails.
    settings.setString(FileSection, AnimFilePathKey, folderWithSeparator(*path));
    return writeMotionMovie(prompter, chooser, offered, writer, source, *path, size);
}
