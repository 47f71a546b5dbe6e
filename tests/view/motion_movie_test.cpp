// The motion movie's order of work without a window or a codec: which frames are drawn, what the
// status line says, and where each failure stops the export.
#include "view/MotionMovie.h"

#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One log of everything the export asks of the chooser, the writer and the view, in order.
struct Log {
    // Each entry is one call, recorded in the order made, so a test can compare the whole
    // sequence.
    std::vector<std::string> calls;
};

class ScriptedChooser : public MovieCompressorChooser {
public:
    explicit ScriptedChooser(Log& log) : log_(log) {}
    // Logs how many encoders were offered and returns answer; resetting answer makes the chooser
    // count as cancelled.
    std::optional<MovieCompression> choose(const std::vector<MovieEncoder>& offered) override {
        log_.calls.push_back("choose " + std::to_string(offered.size()));
        return answer;
    }
    std::optional<MovieCompression> answer = MovieCompression{};

private:
    Log& log_;
};

class LoggingWriter : public MovieWriter {
public:
    explicit LoggingWriter(Log& log) : log_(log) {}
    MovieError open(const std::string& path, int width, int height,
                    const MovieCompression& compression) override {
        log_.calls.push_back("open " + path + " " + std::to_string(width) + "x" +
                             std::to_string(height) + " " + compression.encoder);
        return openError;
    }
    MovieError writeFrame(std::span<const std::uint8_t> rgb) override {
        log_.calls.push_back("write " + std::to_string(rgb.size()) + " of frame " +
                             std::to_string(rgb.empty() ? -1 : rgb[0]));
        // written counts the calls, so failingFrame = n makes the nth write fail. The logged first
        // byte is the frame number that LoggingSource stamped into the buffer.
        return ++written == failingFrame ? MovieError::CantWrite : MovieError::None;
    }
    MovieError finish() override {
        log_.calls.push_back("finish");
        return finishError;
    }
    std::string failureReason() const override { return reason; }
    MovieError openError = MovieError::None;
    MovieError finishError = MovieError::None;
    std::string reason;
    int failingFrame = 0; // 1 for the first; 0 for none
    int written = 0;

private:
    Log& log_;
};

class LoggingSource : public MovieFrameSource {
public:
    explicit LoggingSource(Log& log) : log_(log) {}
    // Stamps the frame number into the first byte so that the writer's log shows which frame each
    // buffer holds. The buffer must not be empty.
    void drawFrame(int frame, std::vector<std::uint8_t>& rgb) override {
        log_.calls.push_back("draw " + std::to_string(frame));
        rgb.front() = static_cast<std::uint8_t>(frame);
    }
    void setStatusText(const std::string& text) override { log_.calls.push_back("status " + text); }

private:
    Log& log_;
};

struct Export {
    Log log;
    RecordingPrompter prompter;
    ScriptedChooser chooser{log};
    LoggingWriter writer{log};
    LoggingSource source{log};
    const std::vector<MovieEncoder> offered{{"dib", "Full Frames (Uncompressed)", ""},
                                            {"mjpeg", "Motion JPEG", ""}};

    // Writes m.avi for the given size, read as width, height and last frame; {2, 1, 12} opens a
    // 2x1 movie and runs frames 0 to 12.
    bool run(MotionMovieSize size) {
        return writeMotionMovie(prompter, chooser, offered, writer, source, "m.avi", size);
    }
};

} // namespace

TEST(MotionMovie, LastFrameTwelveGivesFramesZeroSixAndTwelveWithTheirPercentages) {
    Export movie;
    EXPECT_TRUE(movie.run({2, 1, 12}));
    // Every sixth frame from 0 up to the last is drawn. Each buffer is 2 x 1 x 3 = 6 bytes, and
    // each percentage is frame * 100 / last: 0, 600/12 = 50 and 100.
    const std::vector<std::string> expected = {
        "choose 2",
        "open m.avi 2x1 dib",
        "status Saving AVI File.... 0 % ",
        "draw 0",
        "status Saveing AVI File.... 0 % ",
        "write 6 of frame 0",
        "draw 6",
        "status Saveing AVI File.... 50 % ",
        "write 6 of frame 6",
        "draw 12",
        "status Saveing AVI File.... 100 % ",
        "write 6 of frame 12",
        "finish",
        "status Saveing AVI File.... done.",
    };
    EXPECT_EQ(movie.log.calls, expected);
    EXPECT_TRUE(movie.prompter.entries.empty());
}

TEST(MotionMovie, FramesAfterTheLastMultipleOfSixAreLeftOut) {
    Export movie;
    // With last frame 13, the step after 12 would be 18, so frames 0, 6 and 12 are drawn and frame
    // 13 never is.
    EXPECT_TRUE(movie.run({1, 1, 13}));
    std::vector<std::string> drawn, statuses;
    for (const std::string& call : movie.log.calls) {
        if (call.rfind("draw ", 0) == 0)
            drawn.push_back(call);
        if (call.rfind("status Saveing", 0) == 0)
            statuses.push_back(call.substr(7));
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"draw 0", "draw 6", "draw 12"}));
    // 600 / 13 = 46 and 1200 / 13 = 92, truncated.
    EXPECT_EQ(statuses, (std::vector<std::string>{
                            "Saveing AVI File.... 0 % ", "Saveing AVI File.... 46 % ",
                            "Saveing AVI File.... 92 % ", "Saveing AVI File.... done."}));
}

TEST(MotionMovie, MotionOfOneFrameIsOneMovieFrameAtOneHundredPercent) {
    Export movie;
    // A last frame of 0 still draws and writes frame 0 once; moviePercent(0, 0) gives 100 instead
    // of dividing by zero.
    EXPECT_TRUE(movie.run({1, 1, 0}));
    EXPECT_EQ(movie.writer.written, 1);
    EXPECT_EQ(moviePercent(0, 0), 100);
    EXPECT_EQ(movieProgressText(0, 0), "Saveing AVI File.... 100 % ");
}

TEST(MotionMovie, PercentageIsTruncatedWithoutOverflow) {
    // 600/11249 truncates to 0, 1124400/11249 ≈ 99.96 truncates to 99, and 100/3 to 33.
    EXPECT_EQ(moviePercent(6, 11249), 0);
    EXPECT_EQ(moviePercent(11244, 11249), 99);
    EXPECT_EQ(moviePercent(1, 3), 33);
}

TEST(MotionMovie, CancelledChooserOpensNoFile) {
    Export movie;
    // A cancelled chooser stops the export before the writer opens anything, with one warning
    // message.
    movie.chooser.answer.reset();
    EXPECT_FALSE(movie.run({2, 2, 12}));
    EXPECT_EQ(movie.log.calls, std::vector<std::string>{"choose 2"});
    ASSERT_EQ(movie.prompter.entries.size(), 1u);
    EXPECT_EQ(movie.prompter.entries[0].text, "Can't Choose Compress method");
    EXPECT_EQ(movie.prompter.entries[0].icon, MessageIcon::Warning);
}

TEST(MotionMovie, FailuresToOpenEndTheExportWithTheirMessages) {
    const std::pair<MovieError, const char*> cases[] = {
        {MovieError::CantOpenFile, "Can't Open AVI File"},
        {MovieError::CantCreateStream, "Can't Create AVI Stream"},
        {MovieError::CantSetFormat, "Can't Set Stream Format"},
    };
    // Each open failure shows its own warning, and the export ends after the open call: the log
    // holds only choose and open.
    for (const auto& [error, text] : cases) {
        Export movie;
        movie.writer.openError = error;
        EXPECT_FALSE(movie.run({2, 2, 12}));
        EXPECT_EQ(movie.log.calls.size(), 2u) << text; // chosen and opened, nothing drawn
        EXPECT_EQ(movie.prompter.texts(), std::vector<std::string>{text});
        EXPECT_EQ(movie.prompter.entries[0].icon, MessageIcon::Warning);
    }
}

TEST(MotionMovie, FrameThatFailsEndsTheExportWithoutFinishing) {
    Export movie;
    // The second write fails, so frames 0 and 6 are written (2 x 2 x 3 = 12 bytes each), frame 12
    // is never drawn and finish is never called.
    movie.writer.failingFrame = 2;
    EXPECT_FALSE(movie.run({2, 2, 18}));
    EXPECT_EQ(movie.log.calls.back(), "write 12 of frame 6");
    EXPECT_EQ(movie.prompter.texts(), std::vector<std::string>{"Can't Write to AVI Stream"});
    EXPECT_EQ(movie.prompter.entries[0].icon, MessageIcon::Warning);
}

TEST(MotionMovie, AMovieThatCannotBeCompletedShowsTheSystemsReasonAndIsNotSaved) {
    Export movie;
    // When finish fails, the writer's reason is shown first with the stop icon, then the write
    // warning, and the done status is never shown.
    movie.writer.finishError = MovieError::CantWrite;
    movie.writer.reason = "No space left on device";
    EXPECT_FALSE(movie.run({2, 2, 18}));
    EXPECT_EQ(movie.log.calls.back(), "finish");
    EXPECT_EQ(movie.prompter.texts(),
              (std::vector<std::string>{"No space left on device", "Can't Write to AVI Stream"}));
    EXPECT_EQ(movie.prompter.entries[0].icon, MessageIcon::Stop);
    EXPECT_EQ(movie.prompter.entries[1].icon, MessageIcon::Warning);
    EXPECT_EQ(std::count(movie.log.calls.begin(), movie.log.calls.end(),
                         std::string("status ") + MovieDoneText),
              0);
}

TEST(MotionMovie, FrameTooLargeToDescribeIsRefusedBeforeTheChooser) {
    Export movie;
    // 120,000 bytes a row x 40,000 rows is more than the header's 32-bit image size holds.
    EXPECT_FALSE(movie.run({40000, 40000, 12}));
    // The size is refused before the chooser is asked, so nothing at all is logged.
    EXPECT_TRUE(movie.log.calls.empty());
    EXPECT_EQ(movie.prompter.texts(), std::vector<std::string>{"Can't allocate memory"});
    EXPECT_EQ(movie.prompter.entries[0].icon, MessageIcon::Warning);
}

TEST(MotionMovie, SaveDialogStartsInItsFolderAndRemembersTheChosenOne) {
    Export movie;
    MemorySettings settings;
    // The save dialog starts in the stored AnimFilePath. The chosen file's folder "/films/"
    // replaces it, and the writer opens the chosen path.
    settings.setString("4000FILE", "AnimFilePath", "/start/");
    movie.prompter.files.push_back("/films/walk.avi");
    EXPECT_TRUE(saveMotionMovie(movie.prompter, settings, movie.chooser, movie.offered,
                                movie.writer, movie.source, {2, 2, 0}));
    ASSERT_EQ(movie.prompter.fileDialogs.size(), 1u);
    const FileDialogOptions& dialog = movie.prompter.fileDialogs[0];
    EXPECT_TRUE(dialog.save);
    EXPECT_TRUE(dialog.askOverwrite);
    EXPECT_EQ(dialog.filter, "AVI file(*.avi) | *.avi||");
    EXPECT_EQ(dialog.defaultExtension, "avi");
    EXPECT_EQ(dialog.initialName, "motion.avi");
    EXPECT_EQ(dialog.startFolder, "/start/");
    EXPECT_EQ(settings.getString("4000FILE", "AnimFilePath", ""), "/films/");
    // calls[0] is the chooser, so the open call comes second.
    EXPECT_EQ(movie.log.calls[1], "open /films/walk.avi 2x2 dib");
}

TEST(MotionMovie, CancelledSaveDialogDoesNothing) {
    Export movie;
    MemorySettings settings;
    // No file is queued in the prompter, so the dialog counts as cancelled: no call is logged and
    // no folder is stored.
    EXPECT_FALSE(saveMotionMovie(movie.prompter, settings, movie.chooser, movie.offered,
                                 movie.writer, movie.source, {2, 2, 12}));
    EXPECT_TRUE(movie.log.calls.empty());
    EXPECT_FALSE(settings.has("4000FILE", "AnimFilePath"));
}
