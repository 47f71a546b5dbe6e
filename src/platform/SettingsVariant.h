#pragma once
// The text Qt gives a value its settings keep as "@Variant(...)": the value's bytes as Qt's data
// stream of version 4.0 lays them, read as that stream reads them. Flags, numbers, characters,
// texts and byte arrays have a text, as Qt's conversion of each to a text gives it; any other
// kind has none. A number comes with as few digits as read back the same.

#include <string>
#include <string_view>

std::string variantText(std::string_view streamed);

// A real as Qt writes one shortest: fixed or with an exponent, whichever is shorter.
std::string shortestReal(double value);
