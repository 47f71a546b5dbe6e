/*
 * Parses whole numbers typed into the dialogs, refusing any outside int's range, and words the
 * refusal that names the allowed range.
 */
#include "panels/DialogNumber.h"

#include "platform/TextFormat.h"

#include <limits>

std::optional<int> parseDialogInt(std::string_view text) {
    std::optional<long long> number = parseInt(text);
    // parseInt reads into a long long, so a value such as 3000000000 parses but is refused here
    // instead of wrapping around.
    if (!number || *number < std::numeric_limits<int>::min() ||
        *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*number);
}

std::string integerRangeText(int low, int high) {
    return "Please enter an integer between " + formatInt(low) + " and " + formatInt(high) + ".";
}
