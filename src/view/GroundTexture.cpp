/*
 * Reads the ground texture from a raw PPM file. The first line must start with P6. Lines that
 * start with '#' are skipped, and further lines are read until three header numbers have been
 * counted; their values are ignored. The GroundTextureBytes bytes after that line become the
 * image, and anything past them is ignored. File errors are sorted into can't-read and too-large,
 * and each error has its message text.
 */
#include "view/GroundTexture.h"

#include "platform/WholeFileReading.h"

#include <cctype>

namespace {

// Lines are read with room for 69 characters, as the file has always been read: a longer
// line is taken in pieces.
constexpr std::size_t LineRoom = 69;

// Returns the next line up to and including its newline, or 69 bytes, whichever comes first. It
// gives false only when no bytes remain. For example, a 100-character line comes back as 69 bytes,
// then 31 plus the newline.
bool nextLine(const std::vector<std::uint8_t>& bytes, std::size_t& at, std::string& line) {
    if (at >= bytes.size())
        return false;
    line.clear();
    while (at < bytes.size() && line.size() < LineRoom) {
        const char c = static_cast<char>(bytes[at++]);
        line.push_back(c);
        if (c == '\n')
            break;
    }
    return true;
}

// Counts the decimal integers at the front of a header line, up to `wanted`.
int countNumbers(const std::string& line, int wanted) {
    int found = 0;
    std::size_t i = 0;
    // Each pass skips blanks and one optional sign, then needs at least one digit; the first
    // non-number ends the count. For "512 512\n" with 3 wanted, it gives 2.
    while (found < wanted) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i < line.size() && (line[i] == '+' || line[i] == '-'))
            ++i;
        const std::size_t digits = i;
        while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])))
            ++i;
        if (i == digits)
            break;
        ++found;
    }
    return found;
}

} // namespace

GroundTextureResult readGroundTexture(const std::vector<std::uint8_t>& bytes) {
    GroundTextureResult result;
    std::size_t at = 0;
    std::string line;
    if (!nextLine(bytes, at, line) || line.rfind("P6", 0) != 0) {
        result.error = GroundTextureError::NotRawPpm;
        return result;
    }
    // The numbers may spread over several lines: "512 512" then "255" counts 2 and then 1. A line
    // with no numbers adds nothing, and reading goes on.
    int numbers = 0;
    while (numbers < 3) {
        if (!nextLine(bytes, at, line)) {
            result.error = GroundTextureError::NotRawPpm;
            return result;
        }
        if (!line.empty() && line[0] == '#')
            continue;
        const int found = countNumbers(line, 3 - numbers);
        numbers += found;
    }
    // A short image is refused rather than waited for.
    if (bytes.size() - at < GroundTextureBytes) {
        result.error = GroundTextureError::NotRawPpm;
        return result;
    }
    result.image.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + GroundTextureBytes));
    return result;
}

GroundTextureResult readGroundTextureFile(const std::string& path) {
    std::string bytes;
    // Too-large keeps its own error so that its message can name the file.
    if (const std::error_code why = readFileWholeWithReason(path, bytes, FileKind::GroundTexture)) {
        GroundTextureResult result;
        result.error =
            isTooLarge(why) ? GroundTextureError::TooLarge : GroundTextureError::CannotRead;
        return result;
    }
    return readGroundTexture(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

const char* groundTextureMessage(GroundTextureError error) {
    switch (error) {
    case GroundTextureError::CannotRead:
    case GroundTextureError::TooLarge:
        return "Can't read texture file";
    case GroundTextureError::NotRawPpm:
        return "Not a raw PPM texture file";
    case GroundTextureError::None:
        break;
    }
    // None has no message, so it gives an empty text.
    return "";
}

std::string groundTextureMessage(GroundTextureError error, const std::string& path) {
    if (error == GroundTextureError::TooLarge)
        return tooLargeMessage(path, FileKind::GroundTexture);
    return groundTextureMessage(error);
}
