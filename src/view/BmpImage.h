#pragma once
// The screen image: a 24-bit BMP of the view's last drawn frame, rows bottom-up as the frame is
// read back, each pixel blue, green, red, each row padded with zeros to a multiple of 4 bytes.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

class Prompter;
class SettingsStore;

// The pixels as read back with a pack alignment of 1: `height` rows of `width` red, green,
// blue triples, the bottom row first.
struct ScreenPixels {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> rgb;
};

// The whole file; pixels missing from a short buffer are written black.
std::string bmpFileBytes(const ScreenPixels& pixels);

// Writes the file whole; "Can't open the file" (stop icon) when it cannot be written.
bool WriteBmpFile(Prompter& prompter, const std::string& path, const ScreenPixels& pixels);

// Save Screen Image: the save dialog starting in "ImageFilePath", the folder remembered, then
// the pixels read through `readPixels` (which must keep them alive until it is called again)
// and written. A read shorter than the picture ("Can't Allocate image buffer", stop icon)
// writes nothing. False when cancelled or not written.
bool saveScreenImage(Prompter& prompter, SettingsStore& settings,
                     const std::function<ScreenPixels()>& readPixels);
