/*
 * Parses the model description file token by token in a fixed order: four header labels, a joint
 * count that must be twenty, then for each entry a "[PRM]" label, the locator expected at that
 * position, and five labelled number groups. TokenReader splits the stream on white space one word
 * at a time, so each check consumes exactly the words it reads and the next one starts after them.
 * The first mismatch ends parsing with a ModelFileFault. The file form reads the whole file first
 * and maps a read error to CannotOpen or TooLarge. modelFileMessage turns a fault into the user's
 * text.
 */
#include "model/ModelFileReader.h"

#include "model/KoruJoints.h"
#include "platform/TextFormat.h"
#include "platform/WholeFileReading.h"

#include <cstddef>
#include <sstream>

namespace {

// Words are at most 255 characters; the file's own are at most 25.
constexpr std::size_t MaxWordLength = 255;

// These are the same six characters as isspace in the C locale. The test takes get()'s int
// directly, whatever the locale.
bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

class TokenReader {
public:
    explicit TokenReader(std::istream& in) : in_(in) {}

    // The next word; nothing at the end. A word that is too long comes back empty, so it
    // matches no label and no number.
    std::optional<std::string> word() {
        int c = in_.get();
        while (c != std::char_traits<char>::eof() && isSpace(c))
            c = in_.get();
        if (c == std::char_traits<char>::eof())
            return std::nullopt;
        std::string text;
        bool tooLong = false;
        while (c != std::char_traits<char>::eof() && !isSpace(c)) {
            if (text.size() < MaxWordLength)
                text.push_back(static_cast<char>(c));
            else
                tooLong = true;
            c = in_.get();
        }
        // A 300-character word is still read to its end, so the stream stays aligned. It comes
        // back as "" rather than nothing, so the caller sees a mismatch, not the end of input.
        if (tooLong)
            text.clear();
        return text;
    }

    // The end of input fails the label too.
    bool label(std::string_view expected) {
        const auto text = word();
        return text && *text == expected;
    }

    // A real that a float holds; anything else ends the numbers.
    std::optional<float> real() {
        const auto text = word();
        if (!text)
            return std::nullopt;
        return parseFloat(*text);
    }

    // The label is read, then the numbers, before either is judged.
    template <std::size_t N>
    bool labelledNumbers(std::string_view expected, std::array<float, N>& values) {
        // A short group also consumes the first word that is not a number. For example, "[Box] 1 2
        // 3 [Color]" uses up "[Color]" and returns false, so reading stops at the Box fault either
        // way.
        const bool labelMatches = label(expected);
        std::size_t read = 0;
        while (read < N) {
            const auto value = real();
            if (!value)
                break;
            values[read++] = *value;
        }
        return labelMatches && read == N;
    }

private:
    std::istream& in_;
};

// position is set only for locator faults, and path is filled in afterwards only for file faults.
ModelFileReadResult fault(ModelFileFault kind, int position = 0) {
    ModelFileReadResult result;
    result.error = {kind, position, {}};
    return result;
}

} // namespace

const std::array<std::string_view, ModelJointCount>& modelFileLocators() {
    // Built once, on first use, from the table's fileLocator column. It differs from the USB names
    // only at position 19, where the file's "c1" stands.
    static const std::array<std::string_view, ModelJointCount> locators = [] {
        std::array<std::string_view, ModelJointCount> spelled{};
        for (std::size_t p = 0; p < spelled.size(); ++p)
            spelled[p] = KoruJoints[p].fileLocator;
        return spelled;
    }();
    return locators;
}

ModelFileReadResult readModelDescription(std::istream& in) {
    TokenReader tokens(in);
    if (!tokens.label("#TAMBRELLO"))
        return fault(ModelFileFault::Magic);
    if (!tokens.label("1.0"))
        return fault(ModelFileFault::Version);
    if (!tokens.label("[KPL-4000]"))
        return fault(ModelFileFault::RobotLabel);
    if (!tokens.label("[NumberOfPRMs]"))
        return fault(ModelFileFault::NumberLabel);
    const auto count = tokens.word();
    // A missing word, or one that parses as no integer, gives nullopt and fails this comparison
    // just as a wrong count does.
    if (!count || parseInt(*count) != std::optional<long long>(ModelJointCount))
        return fault(ModelFileFault::MotorCount);

    ModelDescription description;
    for (int position = 0; position < ModelJointCount; ++position) {
        PrmRecord& entry = description[static_cast<std::size_t>(position)];
        if (!tokens.label("[PRM]"))
            return fault(ModelFileFault::EntryLabel);
        // The entry index goes into the fault. For example, a file spelling position 19 as
        // "/r6/c2-Joint2:62" fails with position 19.
        if (!tokens.label(modelFileLocators()[static_cast<std::size_t>(position)]))
            return fault(ModelFileFault::Locator, position);
        if (!tokens.labelledNumbers("[Rotation]", entry.rotation))
            return fault(ModelFileFault::Rotation);
        if (!tokens.labelledNumbers("[Translation]", entry.translation))
            return fault(ModelFileFault::Translation);
        if (!tokens.labelledNumbers("[Box]", entry.box))
            return fault(ModelFileFault::Box);
        if (!tokens.labelledNumbers("[Color]", entry.color))
            return fault(ModelFileFault::Color);
        if (!tokens.labelledNumbers("[Limit]", entry.limit))
            return fault(ModelFileFault::Limit);
    }
    // The description is present only after all twenty entries. error keeps its default of
    // CannotOpen, so callers must test description to tell success from failure.
    ModelFileReadResult result;
    result.description = description;
    return result;
}

ModelFileReadResult readModelDescription(std::string_view text) {
    // The text is copied into the stream, which then owns its own buffer.
    std::istringstream in{std::string(text)};
    return readModelDescription(in);
}

ModelFileReadResult readModelDescriptionFile(const std::string& path) {
    std::string text;
    if (const std::error_code why =
            readFileWholeWithReason(path, text, FileKind::ModelDescription)) {
        // The path is recorded for both faults, though only the TooLarge message shows it.
        ModelFileReadResult result =
            fault(isTooLarge(why) ? ModelFileFault::TooLarge : ModelFileFault::CannotOpen);
        result.error.path = path;
        return result;
    }
    return readModelDescription(text);
}

std::string modelFileMessage(const ModelFileError& error) {
    switch (error.fault) {
    case ModelFileFault::CannotOpen:
        return "Can't open TAMBRELLO file";
    case ModelFileFault::TooLarge:
        return tooLargeMessage(error.path, FileKind::ModelDescription);
    case ModelFileFault::Magic:
        return "TAMBRELLO file Magic Error";
    case ModelFileFault::Version:
        return "TAMBRELLO file Version Error";
    case ModelFileFault::RobotLabel:
        return "TAMBRELLO Robot LABEL Error";
    case ModelFileFault::NumberLabel:
        return "TAMBRELLO Number LABEL Error";
    case ModelFileFault::MotorCount:
        return "TAMBRELLO num of motors  Error";
    case ModelFileFault::EntryLabel:
        return "TAMBRELLO LABEL Error";
    case ModelFileFault::Locator:
        // The entry index from 0 is appended, so a wrong locator at position 5 ends in 5.
        return "TAMBRELLO Number LABEL Error :" + formatInt(error.position);
    case ModelFileFault::Rotation:
        return "TAMBRELLO Rotation LABEL Error";
    case ModelFileFault::Translation:
        return "TAMBRELLO Translation LABEL Error";
    case ModelFileFault::Box:
        return "TAMBRELLO Box LABEL Error";
    case ModelFileFault::Color:
        return "TAMBRELLO Color LABEL Error";
    case ModelFileFault::Limit:
        return "TAMBRELLO Limit LABEL Error";
    }
    // Reached only for a value outside the enumerators listed above.
    return "TAMBRELLO LABEL Error";
}
