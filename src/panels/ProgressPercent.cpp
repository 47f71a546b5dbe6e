/*
 * Turns a position of a range into a whole percent and its text, computing in 64 bits so the
 * differences cannot overflow.
 */
#include "panels/ProgressPercent.h"

int progressPercent(int position, int lower, int upper) {
    const long long span = static_cast<long long>(upper) - lower;
    if (span == 0)
        return 0;
    long long percent = (static_cast<long long>(position) - lower) * 100 / span;
    // Only exactly 100 escapes the wrap: 250 of the range 0..100 gives 50.
    if (percent != 100)
        percent %= 100;
    return static_cast<int>(percent);
}

std::string progressPercentText(int position, int lower, int upper) {
    return std::to_string(progressPercent(position, lower, upper)) + "%";
}
