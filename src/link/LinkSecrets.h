#pragma once
// The robot link's two secrets, kept as settings with their built-in defaults. Neither is ever
// logged or shown.

#include <string>

class SettingsStore;

namespace linksecrets {

inline constexpr const char* Section = "Link";
inline constexpr const char* OwnerPasswordKey = "OwnerPassword";
inline constexpr const char* DefaultOwnerPassword = "plumvext";
// Used both as the file-transfer user name and as its password.
inline constexpr const char* LogonTextKey = "LogonText";
inline constexpr const char* DefaultLogonText = "ZEDRUVWAGHomble";

} // namespace linksecrets

std::string ownerPassword(const SettingsStore& settings);
std::string logonText(const SettingsStore& settings);
