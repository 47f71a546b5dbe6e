#include "content/MwcFile.h"

#include "platform/Paths.h"
#include "platform/TextFormat.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"

#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <utility>

namespace {

struct AgentName {
    const char* name;
    std::uint32_t code;
};

// Searched in this order.
constexpr std::array<AgentName, 24> AgentTable = {{
    {"cmagentTEACHINGMOTIONRECORDER", 0x1000},
    {"cmagentMOTIONPERFORMER", 0x1010},
    {"cmagentMOUTHPERFORMER", 0x1020},
    {"cmagentHEADPERFORMER", 0x1030},
    {"cmagentLEGPERFORMER", 0x1040},
    {"cmagentTAILPERFORMER", 0x1050},
    {"cmagentEARPERFORMER", 0x1060},
    {"cmagentRECOVERYPERFORMER", 0x1100},
    {"cmagentBITEENGINE", 0x1120},
    {"cmagentHEADMOTIONGENERATOR", 0x1130},
    {"cmagentLOCOMOTIONGENERATOR", 0x1140},
    {"cmagentSOUNDPERFORMER", 0x2010},
    {"cmagentMODELIGHT", 0x3000},
    {"cmagentFACELIGHT", 0x3030},
    {"cmagentTAILLIGHT", 0x3050},
    {"cmagentABLEINFORMATION", 0x8000},
    {"cmagentPOWERPOSTUREMANAGER", 0x9000},
    {"cmagentSOUNDGENERATOR", 0x2100},
    {"cmagentMOUTHLIGHT", 0x3020},
    {"cmagentEARLIGHT", 0x3060},
    {"cmagentBACKLIGHT", 0x3070},
    {"cmagentSPOTLIGHT", 0x3002},
    {"cmagentLIVELIGHT", 0x3003},
    {"cmagentBITEENGINELIGHT", 0x3120},
}};

// The configuration's own first line: as much as a 512-byte line buffer takes.
constexpr std::size_t FirstLineLength = 511;

// The widest range the robot's 32-bit fields take: signed or unsigned, kept as their low bits.
constexpr long long Lowest32 = -(1LL << 31);
constexpr long long Highest32 = (1LL << 32) - 1;

enum class Scan { Read, Missing, OutOfRange };

struct Number {
    Scan scan = Scan::Missing;
    long long value = 0;
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int digitValue(char c, int base) {
    int value = 99;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// The configuration read as the stream of fields it is: line ends mean nothing past line 1.
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    bool skipFirstLine() {
        if (text_.empty())
            return false;
        const std::size_t end = text_.find('\n');
        const std::size_t length =
            std::min(end == std::string_view::npos ? text_.size() : end + 1, FirstLineLength);
        at_ = length;
        lastFieldEnd_ = length - 1;
        return true;
    }

    // Marks where a record (the counts, an entry, a command line) begins.
    void beginRecord() {
        previousAt_ = recordAt_;
        previousCrossedLine_ = lineEndBetween(recordAt_, lastFieldEnd_);
        skipSpace();
        recordAt_ = at_ < text_.size() ? at_ : lastFieldEnd_;
    }

    // The line at fault when the record being read stops, counted from 1. Where the records
    // stand one a line, the line the record begins on: one short of a field is read on into
    // the next, where the reading then stops; and where the record begins in the middle of a
    // line after one that went on to another, the line of that one, whose missing field was
    // taken from the next line. Where they stand a field a line, the line the reading stopped
    // on (at the end of the text, the line of the last field read).
    int stopLine() const {
        if (previousCrossedLine_ && !beginsItsLine(recordAt_))
            return lineOf(previousAt_);
        if (previousCrossedLine_ && aloneOnItsLine(recordAt_))
            return lineOf(at_ < text_.size() ? at_ : lastFieldEnd_);
        return lineOf(recordAt_);
    }

    // A decimal whole number, as the counts and content IDs are written.
    Number decimal() { return number(false); }
    // A whole number with C's base prefixes: "0x" hexadecimal, "0" octal, else decimal.
    Number anyBase() { return number(true); }

    // Up to the next white space; false at the end of the text.
    bool word(std::string_view& out) {
        skipSpace();
        const std::size_t start = at_;
        while (at_ < text_.size() && !isSpace(text_[at_]))
            ++at_;
        out = text_.substr(start, at_ - start);
        if (at_ == start)
            return false;
        lastFieldEnd_ = at_ - 1;
        return true;
    }

private:
    int lineOf(std::size_t at) const {
        return 1 + static_cast<int>(std::count(
                       text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    }

    bool lineEndBetween(std::size_t from, std::size_t to) const {
        return to > from && text_.substr(from, to - from).find('\n') != std::string_view::npos;
    }

    // No other field follows the one at `at` on its line.
    bool aloneOnItsLine(std::size_t at) const {
        while (at < text_.size() && !isSpace(text_[at]))
            ++at;
        while (at < text_.size() && isSpace(text_[at]) && text_[at] != '\n')
            ++at;
        return at == text_.size() || text_[at] == '\n';
    }

    bool beginsItsLine(std::size_t at) const {
        while (at > 0 && isSpace(text_[at - 1]) && text_[at - 1] != '\n')
            --at;
        return at == 0 || text_[at - 1] == '\n';
    }

    void skipSpace() {
        while (at_ < text_.size() && isSpace(text_[at_]))
            ++at_;
    }

    bool at(char c) const { return at_ < text_.size() && text_[at_] == c; }

    Number number(bool prefixes) {
        skipSpace();
        bool negative = false;
        if (at('+') || at('-')) {
            negative = at('-');
            ++at_;
        }
        int base = 10;
        bool digits = false;
        if (prefixes && at('0')) {
            ++at_;
            digits = true; // the 0 itself, when no digit follows the prefix
            if ((at('x') || at('X')) && at_ + 1 < text_.size() &&
                digitValue(text_[at_ + 1], 16) >= 0) {
                ++at_;
                base = 16;
            } else {
                base = 8;
            }
        }
        // Beyond 2^32 the value is out of range whatever follows; keep reading the digits.
        unsigned long long magnitude = 0;
        bool tooLarge = false;
        for (int d; at_ < text_.size() && (d = digitValue(text_[at_], base)) >= 0; ++at_) {
            digits = true;
            magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(d);
            if (magnitude > (1ULL << 40)) {
                tooLarge = true;
                magnitude = 1ULL << 40;
            }
        }
        if (!digits)
            return {};
        lastFieldEnd_ = at_ - 1;
        const long long value =
            negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
        if (tooLarge || value < Lowest32 || value > Highest32)
            return {Scan::OutOfRange, 0};
        return {Scan::Read, value};
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t recordAt_ = 0;
    std::size_t previousAt_ = 0;
    bool previousCrossedLine_ = false;
    std::size_t lastFieldEnd_ = 0;
};

std::int32_t low32(long long value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xFFFFFFFFLL));
}

class ChunkWriter {
public:
    explicit ChunkWriter(std::string& bytes) : bytes_(bytes) {}
    void tag(const char* text) { bytes_.append(text, 4); }
    void u16(std::uint32_t v) {
        bytes_ += static_cast<char>(v & 0xFF);
        bytes_ += static_cast<char>((v >> 8) & 0xFF);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void u32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void name(const std::string& text) {
        bytes_ += static_cast<char>(text.size());
        bytes_ += text;
    }

private:
    std::string& bytes_;
};

void compileInto(std::string_view text, MwcCompilation& out) {
    FieldReader fields(text);
    ChunkWriter write(out.bytes);
    const auto stop = [&out, &fields](MwcStop why, const char* message) {
        out.stop = why;
        out.stopLine = fields.stopLine();
        out.messages.emplace_back(message);
    };

    if (!fields.skipFirstLine())
        return stop(MwcStop::CannotReadLine, mwc_text::CannotReadFile);
    write.tag("MWCM");
    write.u16(1);
    write.u16(0);

    fields.beginRecord();
    const Number entries = fields.decimal();
    const Number commands = entries.scan == Scan::Read ? fields.decimal() : Number{};
    if (entries.scan == Scan::OutOfRange || commands.scan == Scan::OutOfRange)
        return stop(MwcStop::FileFormat, mwc_text::FileFormat);
    if (entries.scan != Scan::Read || commands.scan != Scan::Read || entries.value < 0 ||
        commands.value < 0)
        return stop(MwcStop::CannotGetCounts, mwc_text::CannotGetCounts);

    MwcTables& tables = out.tables;
    tables.declaredEntries = static_cast<std::uint32_t>(entries.value);
    tables.declaredCommands = static_cast<std::uint32_t>(commands.value);
    write.u32(tables.declaredEntries);
    write.u32(tables.declaredCommands);

    // Rows are added as they are read, never made room for from the declared counts, so a
    // text that claims more than it holds costs nothing.
    long long first = 0;
    for (long long i = 0; i < entries.value; ++i) {
        fields.beginRecord();
        const Number id = fields.decimal();
        const Number count = id.scan == Scan::Read ? fields.decimal() : Number{};
        // A negative count would move the next entry's commands back over earlier rows; the
        // table keeps counts as signed 32-bit numbers.
        if (id.scan != Scan::Read || count.scan != Scan::Read || count.value < 0 ||
            count.value > std::numeric_limits<std::int32_t>::max())
            return stop(MwcStop::FileFormat, mwc_text::FileFormat);
        const MwcIdEntry entry{low32(id.value), low32(count.value), low32(first)};
        tables.entries.push_back(entry);
        write.tag("MCID");
        write.u32(entry.MWCID);
        write.u32(entry.commandCount);

        for (long long j = 0; j < count.value; ++j) {
            fields.beginRecord();
            std::string_view agent, file;
            std::array<Number, 5> p; // p1 .. p5 as they stand on the line
            bool all = fields.word(agent) && fields.word(file);
            for (Number& each : p)
                if (all) {
                    each = fields.anyBase();
                    all = each.scan == Scan::Read;
                }
            if (!all || agent.size() > MaxCMAgentNameLength || file.size() > MaxCMAgentNameLength)
                return stop(MwcStop::FileFormat, mwc_text::FileFormat);
            if (first + j >= commands.value)
                return stop(MwcStop::CommandsShort, mwc_text::CommandsShort);

            CMAgentCommand command{std::string(agent), std::string(file), low32(p[0].value),
                                   low32(p[2].value),  low32(p[3].value), low32(p[1].value),
                                   low32(p[4].value)};
            const std::optional<std::uint32_t> code = cmAgentCode(command.agent);
            if (!code)
                out.messages.push_back(mwc_text::unknownAgent(command.agent));
            write.tag("CMAC");
            write.u32(code.value_or(0));
            write.u32(command.p1);
            write.u32(command.p3);
            write.u32(command.p4);
            write.u16(static_cast<std::uint32_t>(command.p2) & 0xFFFF);
            write.u16(static_cast<std::uint32_t>(command.p5) & 0xFFFF);
            write.name(command.file);
            tables.commands.push_back(std::move(command));
        }
        first += count.value;
    }
}

} // namespace

std::optional<std::uint32_t> cmAgentCode(std::string_view name) {
    for (const AgentName& agent : AgentTable)
        if (name == agent.name)
            return agent.code;
    return std::nullopt;
}

MwcCompilation compileMwcText(std::string_view text) {
    MwcCompilation out;
    try {
        compileInto(text, out);
    } catch (const std::bad_alloc&) {
        out.stop = MwcStop::OutOfMemory;
        out.messages.emplace_back(mwc_text::OutOfMemory);
    }
    return out;
}

std::string mwcOutputPath(std::string_view configurationPath) {
    // A path without a folder names a file in the current folder, and so does its output.
    return folderWithSeparator(configurationPath) + CompiledContentName;
}

MwcCompilation compileMwcFile(const std::string& configurationPath) {
    MwcCompilation out;
    std::string text;
    if (const std::error_code why =
            readFileWholeWithReason(configurationPath, text, FileKind::ContentConfiguration)) {
        out.stop = MwcStop::CannotOpenConfiguration;
        out.messages.push_back(
            unreadFileMessage(configurationPath, FileKind::ContentConfiguration, why,
                              mwc_text::cannotOpenConfiguration(configurationPath)));
        return out;
    }
    const std::string outputPath = mwcOutputPath(configurationPath);
    // Asked before the compilation so that the messages keep their order; the system's reason
    // comes first, as the file commands show it.
    if (const std::error_code refusal = saveRefusal(outputPath)) {
        out.stop = MwcStop::CannotOpenOutput;
        out.messages.push_back(saveRefusalText(outputPath, refusal));
        out.messages.push_back(mwc_text::cannotOpenOutput(outputPath));
        return out;
    }
    out = compileMwcText(text);
    if (!out.complete())
        return out;
    const WriteResult written = writeFileWhole(outputPath, out.bytes);
    if (!written) {
        out.stop = MwcStop::CannotOpenOutput;
        out.messages.push_back(written.error);
        out.messages.push_back(mwc_text::cannotOpenOutput(outputPath));
    } else {
        for (const std::string& warning : writtenWarnings(outputPath, written))
            out.warnings.push_back(warning);
    }
    return out;
}

std::string mwcStopLine(const MwcCompilation& compilation, const std::string& configurationPath) {
    const auto trimmed = [](std::string_view text) { return std::string(withoutBlanks(text)); };
    if (compilation.messages.empty())
        return {};
    const std::string& last = compilation.messages.back();
    switch (compilation.stop) {
    case MwcStop::None:
        return {};
    case MwcStop::CannotOpenConfiguration:
        return trimmed(last);
    case MwcStop::CannotOpenOutput:
        // The system's reason comes before our message.
        return compilation.messages.size() > 1
                   ? trimmed(last) + " (" + compilation.messages[compilation.messages.size() - 2] +
                         ")"
                   : trimmed(last);
    case MwcStop::OutOfMemory:
        return trimmed(last) + " while compiling " + configurationPath;
    case MwcStop::CannotReadLine:
    case MwcStop::CannotGetCounts:
    case MwcStop::FileFormat:
    case MwcStop::CommandsShort:
        break;
    }
    return trimmed(last) + " at line " + formatInt(compilation.stopLine) + " of " +
           configurationPath;
}

std::vector<std::string> previewChooserItems(const MwcTables& tables) {
    std::vector<std::string> items;
    items.reserve(tables.entries.size());
    for (const MwcIdEntry& entry : tables.entries)
        items.push_back(formatInt(entry.MWCID));
    std::sort(items.begin(), items.end());
    return items;
}

std::string mwcClipboardText(std::string_view kfmFileName, std::string_view droppedSound,
                             std::string_view droppedLed) {
    const int count = 1 + (droppedSound.empty() ? 0 : 1) + (droppedLed.empty() ? 0 : 2);
    const std::string n = formatInt(count);
    const auto line = [](const char* agent, const std::string& name) {
        return std::string(agent) + " " + name + " 1 1 0x0 0x0 0\r\n";
    };
    std::string text = "#MWC 1.0\r\n1 " + n + "\r\n9000 " + n + "\r\n";
    text += line("cmagentMOTIONPERFORMER", "a_" + baseNameOf(kfmFileName));
    if (!droppedSound.empty())
        text += line("cmagentSOUNDPERFORMER", baseNameOf(droppedSound));
    if (!droppedLed.empty()) {
        text += line("cmagentFACELIGHT", baseNameOf(droppedLed));
        text += line("cmagentBACKLIGHT", baseNameOf(droppedLed));
    }
    return text;
}

namespace mwc_text {
std::string cannotOpenConfiguration(std::string_view path) {
    return "error: Can't open mwc.cfg file:" + std::string(path) + " ";
}
std::string cannotOpenOutput(std::string_view path) {
    return "Error: Can't open output file " + std::string(path) + " ";
}
std::string unknownAgent(std::string_view name) {
    return "Unknown CMAgentID: " + std::string(name) + " ";
}
} // namespace mwc_text
