#pragma once
// Number text for the file formats and settings, independent of the user's locale:
// "%f" always writes "0.500000", and "0.75" always reads as three quarters.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// As "%.<precision>f" in the C locale.
std::string formatReal(double value, int precision = 6);
// As "%d".
std::string formatInt(long long value);

// The whole text (blanks around it allowed) must be one finite number.
std::optional<double> parseReal(std::string_view text);
std::optional<long long> parseInt(std::string_view text);
// As parseReal, rounded once to the nearest float; a value beyond the float range is refused,
// one too small for it reads as zero (as scanf's "%f" reads it).
std::optional<float> parseFloat(std::string_view text);

// As scanf's "%f" and "%d": skip leading blanks, read the longest number at the front.
// `consumed` receives how many characters were used, 0 when there was no number.
std::optional<double> scanReal(std::string_view text, std::size_t* consumed = nullptr);
std::optional<long long> scanInt(std::string_view text, std::size_t* consumed = nullptr);

// The text without the blanks around it (spaces, tabs, line ends, vertical tabs, form feeds).
std::string_view withoutBlanks(std::string_view text);

// A whole number from low to high, for counts and indices read from files.
std::optional<int> parseIntInRange(std::string_view text, int low, int high);
