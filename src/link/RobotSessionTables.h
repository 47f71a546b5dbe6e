#pragma once
// What the robot session sends: the files of "Send Files" with their remote names and log
// lines, the commands of "Execute" with their values, and the session's status texts.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace session {

// The files of "Send Files", in the order they go.
enum Upload { ContentFile = 0, MotionArchive = 1, SoundArchive = 2, LedArchive = 3 };
inline constexpr int UploadCount = 4;

struct UploadItem {
    const char* keyword;   // the robot's folder for the file
    const char* localName; // in the folder the settings name
    const char* firstLog;  // when it is the first file of the batch
    const char* laterLog;  // when another went before; the content file is always first
};

inline constexpr std::array<UploadItem, UploadCount> Uploads = {{
    {"SO_NETMWC", "VRN-5.MWC", "MWC...\r\n", nullptr},
    {"SO_NETMOTION", "NETMTN.VDA", "Motion...\r\n", "Motion... "},
    {"SO_NETAUDIO", "NETAUDIO.VDA", "Audio...\r\n", "Audio... "},
    {"SO_NETLED", "NETLED.VDA", "Led...\r\n", "Led... "},
}};

// The keyword, "/" and the file's name: SO_NETMOTION/NETMTN.VDA. The robot's names keep "/".
std::string remoteName(std::string_view keyword, std::string_view localPath);

// The content file beside the configuration file; empty when the path names no folder.
std::string contentFilePath(std::string_view configurationPath);

struct Command {
    const char* text;
    std::uint32_t value; // unused for the preview item, whose value is typed
};

inline constexpr int PreviewCommand = 0;
inline constexpr std::uint32_t FileUpdate = 0xFFF10000;
inline constexpr std::array<Command, 13> Commands = {{
    {"Preview MWCID", 0},
    {"FILE_UPDATE", FileUpdate},
    {"E_STOP", 0xFFFEFFFF},
    {"N_STOP", 0xFFFFFFFE},
    {"JUMP_TO_NT", 0xFFF00000},
    {"JUMP_TO_NT_STAION", 0xFFF00001},
    {"JUMP_TO_NT_LIFT", 0xFFF00002},
    {"JUMP_TO_FDNT", 0xFFF00010},
    {"JUMP_TO_FDNT_HEAD", 0xFFF00011},
    {"JUMP_TO_FDNT_LEFT", 0xFFF00012},
    {"JUMP_TO_FDNT_RIGHT", 0xFFF00013},
    {"JUMP_TO_FDNT_TAIL", 0xFFF00014},
    {"JUMP_TO_FDNT_BACK", 0xFFF00015},
}};

// The preview chooser's text as a content ID: decimal digits only, within 32 bits.
std::optional<std::uint32_t> readMwcId(std::string_view text);
// Shown for a preview chooser text that is not a content ID.
inline constexpr const char* BadMwcIdMessage = "The MWC ID must be a decimal number.";

// The value "Execute" sends for an item, or none: no selection, or a preview ID that does not
// read.
std::optional<std::uint32_t> commandValue(int index, std::string_view previewText);

// The status line.
inline constexpr const char* Disconnected = "Disconnected";
inline constexpr const char* Connected = "Connected";
inline constexpr const char* Authorized = "Authorized";
inline constexpr const char* LoggedOn = "Logged On";
inline constexpr const char* LoggedOff = "Logged Off";

inline constexpr std::uint16_t ServiceManagerPort = 50000;

// The dotted IPv4 address to connect to, or none: text that does not read, or 0.0.0.0 (the
// setting's default, which names no robot).
std::optional<std::uint32_t> robotAddress(std::string_view text);

} // namespace session
