/*
 * Reads the link's owner password and its logon text from the settings' Link section, passing each
 * one's built-in default as the fallback.
 */
#include "link/LinkSecrets.h"

#include "platform/SettingsStore.h"

std::string ownerPassword(const SettingsStore& settings) {
    return settings.getString(linksecrets::Section, linksecrets::OwnerPasswordKey,
                              linksecrets::DefaultOwnerPassword);
}

std::string logonText(const SettingsStore& settings) {
    return settings.getString(linksecrets::Section, linksecrets::LogonTextKey,
                              linksecrets::DefaultLogonText);
}
