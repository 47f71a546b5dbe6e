/*
 * Checks the 24-bit BMP writer byte for byte against headers built here by hand. It also checks
 * saving the screen image: asking for a file through a recording prompter, remembering the folder
 * in in-memory settings, and reporting failures as stop messages.
 */
#include "view/BmpImage.h"

#include "platform/WholeFileReading.h"
#include "support/ByteText.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The two headers up to the pixels for a file of `size` bytes, width w and height h (each
// under 256 here).
std::string headers(int size, int w, int h) {
    // Only the size's two low bytes are filled, so it must be below 65536. The pixel data starts
    // at offset 54, that is 14 file-header bytes plus a 40-byte info header. The info header sets
    // one plane and 24 bits per pixel, and its last 24 bytes are zero.
    return "BM" + bytesOf({size & 0xFF, size >> 8, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0}) +
           bytesOf({40, 0, 0, 0, w, 0, 0, 0, h, 0, 0, 0, 1, 0, 24, 0}) + std::string(24, '\0');
}

} // namespace

TEST(BmpImage, OnePixelRowIsPaddedToFourBytes) {
    const std::vector<std::uint8_t> rgb = {0x11, 0x22, 0x33};
    const std::string file = bmpFileBytes({1, 1, rgb});
    // 3 pixel bytes plus 1 padding byte make 4, and 54 + 4 = 58. The pixel's bytes are written in
    // reverse, blue first.
    EXPECT_EQ(file, headers(58, 1, 1) + bytesOf({0x33, 0x22, 0x11, 0x00}));
}

TEST(BmpImage, RowsOf303BytesTakeOnePaddingByte) {
    std::vector<std::uint8_t> rgb;
    std::string pixels;
    for (int row = 0; row < 2; ++row) {
        for (int c = 0; c < 101; ++c) {
            const int red = c, green = row == 0 ? 100 : 1, blue = row == 0 ? 200 : 2;
            rgb.insert(rgb.end(), {std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)});
            // The expected bytes keep the rows in the order the RGB data gives them, each pixel
            // reversed to blue, green, red.
            pixels += bytesOf({blue, green, red});
        }
        // 101 pixels take 303 bytes, so one zero brings each row to 304, a multiple of four.
        pixels += bytesOf({0});
    }
    const std::string file = bmpFileBytes({101, 2, rgb});
    // 54 + 2 x 304 = 662 = 0x0296.
    EXPECT_EQ(file.substr(0, 6), "BM" + bytesOf({0x96, 0x02, 0, 0}));
    EXPECT_EQ(file.substr(6), headers(662, 101, 2).substr(6) + pixels);
    EXPECT_EQ(file.size(), 662u);
}

TEST(BmpImage, SaveScreenImageWritesTheChosenFileAndRemembersItsFolder) {
    const ScratchFolder folder;
    RecordingPrompter prompter;
    MemorySettings settings;
    prompter.files.push_back(folder.file("image.bmp"));
    const std::vector<std::uint8_t> rgb = {1, 2, 3};
    EXPECT_TRUE(saveScreenImage(prompter, settings, [&rgb] { return ScreenPixels{1, 1, rgb}; }));
    ASSERT_EQ(prompter.fileDialogs.size(), 1u);
    EXPECT_EQ(prompter.fileDialogs[0].initialName, "image.bmp");
    EXPECT_EQ(prompter.fileDialogs[0].defaultExtension, "bmp");
    // The folder is remembered with a trailing slash.
    EXPECT_EQ(settings.getString("4000FILE", "ImageFilePath", ""), folder.path().string() + "/");
    std::string written;
    ASSERT_TRUE(readFileWhole(folder.file("image.bmp"), written));
    // The RGB bytes 1, 2, 3 are stored as 3, 2, 1, then one padding byte.
    EXPECT_EQ(written, headers(58, 1, 1) + bytesOf({3, 2, 1, 0}));
}

TEST(BmpImage, FileThatCannotBeWrittenIsReported) {
    const ScratchFolder folder;
    RecordingPrompter prompter;
    // The subfolder does not exist, so opening fails with ENOENT.
    EXPECT_FALSE(WriteBmpFile(prompter, folder.file("missing/image.bmp"), {0, 0, {}}));
    // The system's error text comes first, then the program's own line.
    EXPECT_EQ(prompter.texts(),
              (std::vector<std::string>{std::strerror(ENOENT), "Can't open the file"}));
    EXPECT_EQ(prompter.entries.back().icon, MessageIcon::Stop);
}

TEST(BmpImage, ReadShorterThanThePictureWritesNoFile) {
    const ScratchFolder folder;
    RecordingPrompter prompter;
    MemorySettings settings;
    prompter.files.push_back(folder.file("image.bmp"));
    // A 2 by 2 picture needs 12 bytes but gets none. The failure comes after a file was chosen,
    // yet nothing is written.
    EXPECT_FALSE(saveScreenImage(prompter, settings, [] { return ScreenPixels{2, 2, {}}; }));
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Can't Allocate image buffer"});
    EXPECT_EQ(prompter.entries.back().icon, MessageIcon::Stop);
    EXPECT_FALSE(std::filesystem::exists(folder.file("image.bmp")));
}
