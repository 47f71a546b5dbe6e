#pragma once
// The percentage the progress dialog shows for a position of its range.

#include <string>

// Whole percent, truncated; a position past the end wraps (150 shows as 50), exactly 100 stays.
// A range whose ends are equal shows 0.
int progressPercent(int position, int lower, int upper);

// The shown text, for example "37%".
std::string progressPercentText(int position, int lower, int upper);
