// Any text typed into a dialog or the robot session's command chooser reads as the C library
// reads it in the C locale: parseInt, parseReal and parseFloat take a text exactly when
// strtoll, strtod and strtof take all of it (blanks around it allowed) as a finite number in
// range, and give the same value; a number too small reads as zero with its sign, as they
// read it. The dialog numbers, the MIDI delay and the MWC ID follow from those.
#include "content/ContentsProperty.h"
#include "link/RobotSessionTables.h"
#include "panels/DialogNumber.h"
#include "platform/TextFormat.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Whether the C library's reading ended where only blanks are left.
bool onlyBlanksFrom(const std::string& text, const char* end) {
    for (std::size_t at = static_cast<std::size_t>(end - text.c_str()); at < text.size(); ++at)
        if (!isBlank(text[at]))
            return false;
    return end != text.c_str();
}

// The formats have no hexadecimal numbers, infinities or NaNs, which strtod reads.
bool decimalOnly(const std::string& text) {
    return text.find_first_of("xXiInN") == std::string::npos;
}

template <typename Real> bool sameReal(Real a, Real b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

template <typename Real, typename Read>
void compareReal(const std::string& text, std::optional<Real> ours, Read read) {
    errno = 0;
    char* end = nullptr;
    const Real theirs = read(text.c_str(), &end);
    const bool taken = decimalOnly(text) && onlyBlanksFrom(text, end) && std::isfinite(theirs);
    if (ours.has_value() != taken || (ours && !sameReal(*ours, theirs)))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The program never sets a locale, so the C library reads in the C locale here.
    const std::string text(reinterpret_cast<const char*>(data), size);

    compareReal<double>(text, parseReal(text),
                        [](const char* s, char** end) { return std::strtod(s, end); });
    compareReal<float>(text, parseFloat(text),
                       [](const char* s, char** end) { return std::strtof(s, end); });

    errno = 0;
    char* end = nullptr;
    const long long theirs = std::strtoll(text.c_str(), &end, 10);
    const bool integerTaken = onlyBlanksFrom(text, end) && errno != ERANGE;
    const std::optional<long long> integer = parseInt(text);
    if (integer.has_value() != integerTaken || (integer && *integer != theirs))
        __builtin_trap();

    const bool fitsInt = integer && *integer >= std::numeric_limits<int>::min() &&
                         *integer <= std::numeric_limits<int>::max();
    const std::optional<int> dialog = parseDialogInt(text);
    if (dialog.has_value() != fitsInt || (dialog && *dialog != *integer))
        __builtin_trap();

    const bool delayTaken = dialog && *dialog >= 0 && *dialog <= MaxMidiDelay;
    if (ContentsProperty::midiDelayRefusal(text).has_value() == delayTaken)
        __builtin_trap();
    ContentsProperty property{ContentsPropertyFields{}};
    property.midiDelayTextChanged(text);
    const int typedDelay = property.fields().midiDelay;
    if (typedDelay < 0 || typedDelay > MaxMidiDelay * 10 ||
        (delayTaken && typedDelay != *dialog &&
         text.find_first_of(" \t\n\r\v\f+-") == std::string::npos))
        __builtin_trap();

    // The MWC ID: decimal digits only, within 32 bits.
    const bool digitsOnly =
        !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    errno = 0;
    const unsigned long long id = digitsOnly ? std::strtoull(text.c_str(), nullptr, 10) : 0;
    const bool idTaken = digitsOnly && errno != ERANGE && id <= 0xFFFFFFFFull;
    const std::optional<std::uint32_t> mwcId = session::readMwcId(text);
    if (mwcId.has_value() != idTaken || (mwcId && *mwcId != id))
        __builtin_trap();
    if (session::commandValue(session::PreviewCommand, text) != mwcId)
        __builtin_trap();
    return 0;
}
