/*
 * Builds the remote names of uploads, finds the content file beside the configuration file, and
 * reads typed text into 32-bit values: a content ID, the value of the chosen command and a dotted
 * robot address. Each reader returns none rather than a partial value when the text does not read.
 */
#include "link/RobotSessionTables.h"

#include "platform/Paths.h"

namespace session {

std::string remoteName(std::string_view keyword, std::string_view localPath) {
    return std::string(keyword) + "/" + fileNameOf(localPath);
}

std::string contentFilePath(std::string_view configurationPath) {
    const std::string folder = folderOf(configurationPath);
    if (folder.empty())
        return {};
    return joinPath(folder, Uploads[ContentFile].localName);
}

// Empty text and any non-digit give none. The sum is kept in 64 bits and checked after each digit,
// so it cannot wrap: "4294967295" reads, and "4294967296" fails at its last digit.
std::optional<std::uint32_t> readMwcId(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::optional<std::uint32_t> commandValue(int index, std::string_view previewText) {
    if (index < 0 || index >= static_cast<int>(Commands.size()))
        return std::nullopt;
    if (index == PreviewCommand)
        return readMwcId(previewText);
    return Commands[static_cast<std::size_t>(index)].value;
}

std::optional<std::uint32_t> robotAddress(std::string_view text) {
    std::uint32_t value = 0;
    int parts = 0;
    std::size_t at = 0;
    while (parts < 4) {
        std::size_t digits = 0;
        unsigned part = 0;
        // A fourth digit is still read, so that "1234" fails the length check below rather than
        // passing as 123.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 4) {
            part = part * 10 + static_cast<unsigned>(text[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0 || digits > 3 || part > 255)
            return std::nullopt;
        value = (value << 8) | part;
        if (++parts < 4) {
            if (at >= text.size() || text[at] != '.')
                return std::nullopt;
            ++at;
        }
    }
    // Text after the fourth part, such as "1.2.3.4.5", fails here, and so does 0.0.0.0.
    if (at != text.size() || value == 0)
        return std::nullopt;
    return value;
}

} // namespace session
