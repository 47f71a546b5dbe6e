#pragma once
// Reading a content file whole, keeping the system's reason when it cannot be read: the
// archive builder, the card copy and the LED reader all report it.

#include <string>
#include <system_error>

// Empty error on success.
std::error_code readContentFile(const std::string& path, std::string& bytes);
