// A motion movie's save killed in its middle, as a kill -9 or a power cut ends it.
#include "platform/AviMovieWriter.h"
#include "platform/FileCalls.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"
#include "support/FakeDocument.h"
#include "support/ScratchFolder.h"
#include "support/StoppedSave.h"
#include "view/MotionMovie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A movie of 640 by 480 full frames killed after 26 MB of it: on a file system with unnamed
// files nothing is left of it; on one without, its temporary is left, which the next save in
// the folder removes.
class KilledMovie : public ::testing::TestWithParam<bool> {
protected:
    void TearDown() override { fileCalls::clearFailures(); }

    ScratchFolder scratch;
};

} // namespace

TEST_P(KilledMovie, LeavesTheOldMovieAndNothingThatStays) {
    const bool unnamedFiles = GetParam();
    const std::string movie = scratch.file("motion.avi");
    ASSERT_TRUE(writeFileWhole(movie, "old movie"));
    struct Frames : MovieFrameSource {
        StoppedSave::Middle middle;
        void drawFrame(int frame, std::vector<std::uint8_t>& rgb) override {
            if (frame == 180)
                middle();
            std::fill(rgb.begin(), rgb.end(), static_cast<std::uint8_t>(frame));
        }
        void setStatusText(const std::string&) override {}
    };
    struct Chooser : MovieCompressorChooser {
        std::optional<MovieCompression> choose(const std::vector<MovieEncoder>&) override {
            MovieCompression compression;
            compression.encoder = UncompressedMovieKey;
            return compression;
        }
    };
    StoppedSave save(
        [&](const StoppedSave::Middle& middle) {
            FakeDocument document;
            document.prompter.files = {movie};
            Frames frames;
            frames.middle = middle;
            Chooser chooser;
            AviMovieWriter writer;
            saveMotionMovie(document.prompter, document.settings, chooser,
                            movieEncodersFor(640, 480), writer, frames,
                            MotionMovieSize{640, 480, 600});
        },
        [&] {
            if (!unnamedFiles)
                fileCalls::withoutUnnamedFiles();
            return true;
        });
    ASSERT_TRUE(save.inTheMiddle());
    save.kill();
    // Each file by its size, and the old movie by its bytes.
    const auto files = [&] {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::directory_iterator(scratch.path()))
            found[entry.path().filename().string()] = std::to_string(entry.file_size());
        std::string bytes;
        readFileWhole(movie, bytes);
        found["motion.avi"] = bytes;
        return found;
    };
    std::map<std::string, std::string> left = files();
    EXPECT_EQ(left["motion.avi"], "old movie");
    left.erase("motion.avi");
    if (unnamedFiles) {
        EXPECT_EQ(left, (std::map<std::string, std::string>{}));
    } else {
        ASSERT_EQ(left.size(), 1u);
        EXPECT_GE(std::stoull(left.begin()->second), 26u << 20);
    }
    ASSERT_TRUE(writeFileWhole(scratch.file("a.pse"), "pose"));
    EXPECT_EQ(files(),
              (std::map<std::string, std::string>{{"motion.avi", "old movie"}, {"a.pse", "4"}}));
}

INSTANTIATE_TEST_SUITE_P(FileSystems, KilledMovie, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithUnnamedFiles"
                                                           : "WithoutUnnamedFiles");
                         });
