#pragma once
// Whole numbers typed into the small dialogs, and the refusals shown for bad ones.

#include <optional>
#include <string>
#include <string_view>

// The whole text (blanks around it allowed) as a 32-bit signed integer.
std::optional<int> parseDialogInt(std::string_view text);

inline const char* const NotAnIntegerText = "Please enter an integer.";
std::string integerRangeText(int low, int high);
