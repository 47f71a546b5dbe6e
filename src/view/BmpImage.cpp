/*
 * Builds a 24-bit BMP in memory from read-back pixels and writes it to a file picked in a save
 * dialog. saveScreenImage asks for the path, remembers its folder, reads the pixels, checks the
 * buffer covers the picture, then WriteBmpFile writes bmpFileBytes whole and reports a failed
 * write. Header fields go in little-endian, followed by rows packed by packDibRows.
 */
#include "view/BmpImage.h"

#include "motion/DocumentSettings.h"
#include "platform/DibRows.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/SaveReport.h"
#include "platform/SettingsStore.h"
#include "platform/WholeFileWriting.h"

#include <algorithm>

namespace {

constexpr const char* BmpFilter = "BMP file(*.bmp) | *.bmp||";
// A 14-byte file header plus a 40-byte info header; the pixel data starts right after them.
constexpr std::uint32_t HeadersSize = 14 + 40;

// Appends the low `size` bytes of `value`, lowest first: 54 with size 4 gives 36 00 00 00.
void appendLittleEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

std::string bmpFileBytes(const ScreenPixels& pixels) {
    const std::uint32_t width = static_cast<std::uint32_t>(std::max(0, pixels.width));
    const std::uint32_t height = static_cast<std::uint32_t>(std::max(0, pixels.height));
    const std::uint32_t rowSize = static_cast<std::uint32_t>(dibRowBytes(pixels.width));

    std::string bytes = "BM";
    // The file size: a 3 by 2 picture has 9-byte rows padded to 12, so 54 + 2 * 12 = 78.
    appendLittleEndian(bytes, HeadersSize + height * rowSize, 4);
    appendLittleEndian(bytes, 0, 2);
    appendLittleEndian(bytes, 0, 2);
    appendLittleEndian(bytes, HeadersSize, 4);
    appendLittleEndian(bytes, 40, 4);
    appendLittleEndian(bytes, width, 4);
    appendLittleEndian(bytes, height, 4); // positive: the rows go bottom-up
    // One plane, 24 bits per pixel.
    appendLittleEndian(bytes, 1, 2);
    appendLittleEndian(bytes, 24, 2);
    for (int field = 0; field < 6; ++field) // compression, image size, resolution, colours
        appendLittleEndian(bytes, 0, 4);

    // resize fills the pixel area with zero bytes, which packDibRows then overwrites.
    bytes.resize(HeadersSize + std::size_t{height} * rowSize);
    packDibRows(pixels.rgb, pixels.width, pixels.height,
                std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(bytes.data()) + HeadersSize,
                                        std::size_t{height} * rowSize));
    return bytes;
}

bool WriteBmpFile(Prompter& prompter, const std::string& path, const ScreenPixels& pixels) {
    return tellWrite(prompter, path, writeFileWhole(path, bmpFileBytes(pixels)),
                     "Can't open the file", MessageIcon::Stop);
}

bool saveScreenImage(Prompter& prompter, SettingsStore& settings,
                     const std::function<ScreenPixels()>& readPixels) {
    const auto path = prompter.chooseFile(saveFileDialog(
        BmpFilter, "bmp", "image.bmp", settings.getString(FileSection, ImageFilePathKey, "")));
    if (!path)
        return false;
    // The folder is remembered before the pixels are read, so it is kept even when nothing gets
    // written.
    settings.setString(FileSection, ImageFilePathKey, folderWithSeparator(*path));
    const ScreenPixels pixels = readPixels();
    // A read that could not hold the picture writes no file rather than a black one.
    if (pixels.rgb.size() < 3 * static_cast<std::size_t>(std::max(0, pixels.width)) *
                                static_cast<std::size_t>(std::max(0, pixels.height))) {
        prompter.message("Can't Allocate image buffer", MessageIcon::Stop);
        return false;
    }
    return WriteBmpFile(prompter, *path, pixels);
}
