#pragma once
// The content configuration text ("mwc.cfg") and the compiled content file ("VRN-5.MWC") the
// robot reads: a list of content entries, each a content ID with the commands that name a
// robot agent and the file it plays. The compiler works on the text in memory; opening the
// files and showing the messages are its caller's.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* CompiledContentName = "VRN-5.MWC";

// Agent and file names longer than this do not fit the robot's command table.
inline constexpr std::size_t MaxCMAgentNameLength = 63;

struct MwcIdEntry {
    std::int32_t MWCID = 0;
    std::int32_t commandCount = 0;
    // Index of the entry's first command in the command table.
    std::int32_t firstCommand = 0;
    bool operator==(const MwcIdEntry&) const = default;
};

// One command line; the parameters are kept in the order the robot's file lists them.
struct CMAgentCommand {
    std::string agent;
    std::string file; // without extension
    std::int32_t p1 = 0, p3 = 0, p4 = 0, p2 = 0, p5 = 0;
    bool operator==(const CMAgentCommand&) const = default;
};

// The content tables of one compilation: the rows read, and the counts the text declared.
struct MwcTables {
    std::uint32_t declaredEntries = 0;
    std::uint32_t declaredCommands = 0;
    std::vector<MwcIdEntry> entries;
    std::vector<CMAgentCommand> commands;
};

// The agent's code, the high four bits of its low 16 giving its kind (0x1000 motion, 0x2000
// sound, 0x3000 light); nothing for a name not in the table. Names compare with case.
std::optional<std::uint32_t> cmAgentCode(std::string_view name);

enum class MwcStop {
    None,
    CannotOpenConfiguration,
    CannotOpenOutput,
    CannotReadLine,
    CannotGetCounts,
    OutOfMemory,
    FileFormat,
    CommandsShort
};

struct MwcCompilation {
    // The compiled file; whole only when nothing stopped the compilation.
    std::string bytes;
    // As far as they were filled.
    MwcTables tables;
    // In the order they arise; each is shown with the stop icon.
    std::vector<std::string> messages;
    // Shown after them with the warning icon: the compiled file is written, but not yet safe.
    std::vector<std::string> warnings;
    MwcStop stop = MwcStop::None;
    // The line of the configuration text the reading stood on when it stopped.
    int stopLine = 0;
    bool complete() const { return stop == MwcStop::None; }
};

MwcCompilation compileMwcText(std::string_view text);

// "VRN-5.MWC" in the configuration file's own folder.
std::string mwcOutputPath(std::string_view configurationPath);

// Reads the configuration file and, when the compilation is whole, replaces the compiled file
// beside it; a compilation that stops leaves the previous compiled file as it was.
MwcCompilation compileMwcFile(const std::string& configurationPath);

// Ours, for the log: which file stopped the compilation and why, on one line.
std::string mwcStopLine(const MwcCompilation& compilation, const std::string& configurationPath);

// The preview chooser's items: every content ID as decimal text, sorted as text.
std::vector<std::string> previewChooserItems(const MwcTables& tables);

// A configuration of one entry, content ID 9000, made from the keyframe motion and the
// dropped sound and LED files (empty when none was dropped), to seed a new "mwc.cfg".
std::string mwcClipboardText(std::string_view kfmFileName, std::string_view droppedSound,
                             std::string_view droppedLed);

// Messages of the compiler, as the user has always seen them.
namespace mwc_text {
inline constexpr const char* CannotReadFile = "Error: Can't read file";
inline constexpr const char* CannotGetCounts = "!!! Error: Can't get num of mwc, cmac";
inline constexpr const char* OutOfMemory = "Out of Memory";
inline constexpr const char* FileFormat = "FileFormat Error";
inline constexpr const char* CommandsShort = "Error: Number of CMAgent Command seems short";
std::string cannotOpenConfiguration(std::string_view path);
std::string cannotOpenOutput(std::string_view path);
std::string unknownAgent(std::string_view name);
} // namespace mwc_text
