#include "view/BmpImage.h"

#include "motion/DocumentSettings.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/SettingsStore.h"

#include <algorithm>

namespace {

constexpr const char* BmpFilter = "BMP file(*.bmp) | *.bmp||";
constexpr std::uint32_t HeadersSize = 14 + 40;

void appendLittleEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

std::string bmpFileBytes(const ScreenPixels& pixels) {
    const std::uint32_t width = static_cast<std::uint32_t>(std::max(0, pixels.width));
    const std::uint32_t height = static_cast<std::uint32_t>(std::max(0, pixels.height));
    const std::uint32_t pad = (4 - (3 * width) % 4) % 4;
    const std::uint32_t rowSize = 3 * width + pad;

    std::string bytes = "BM";
    bytes.reserve(HeadersSize + std::size_t{height} * rowSize);
    appendLittleEndian(bytes, HeadersSize + height * rowSize, 4);
    appendLittleEndian(bytes, 0, 2);
    appendLittleEndian(bytes, 0, 2);
    appendLittleEndian(bytes, HeadersSize, 4);
    appendLittleEndian(bytes, 40, 4);
    appendLittleEndian(bytes, width, 4);
    appendLittleEndian(bytes, height, 4); // positive: the rows go bottom-up
    appendLittleEndian(bytes, 1, 2);
    appendLittleEndian(bytes, 24, 2);
    for (int field = 0; field < 6; ++field) // compression, image size, resolution, colours
        appendLittleEndian(bytes, 0, 4);

    std::size_t at = 0;
    const auto byteAt = [&pixels](std::size_t i) {
        return i < pixels.rgb.size() ? static_cast<char>(pixels.rgb[i]) : '\0';
    };
    for (std::uint32_t row = 0; row < height; ++row) {
        for (std::uint32_t column = 0; column < width; ++column, at += 3) {
            bytes += byteAt(at + 2);
            bytes += byteAt(at + 1);
            bytes += byteAt(at);
        }
        bytes.append(pad, '\0');
    }
    return bytes;
}

bool WriteBmpFile(Prompter& prompter, const std::string& path, const ScreenPixels& pixels) {
    if (!writeFileWhole(path, bmpFileBytes(pixels))) {
        prompter.message("Can't open the file", MessageIcon::Stop);
        return false;
    }
    return true;
}

bool saveScreenImage(Prompter& prompter, SettingsStore& settings,
                     const std::function<ScreenPixels()>& readPixels) {
    const auto path = prompter.chooseFile(saveFileDialog(
        BmpFilter, "bmp", "image.bmp", settings.getString(FileSection, ImageFilePathKey, "")));
    if (!path)
        return false;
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
