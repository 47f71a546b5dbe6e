#pragma once
// The Contents Control panel's settings: where content is made from and copied to, and which
// kinds each command handles. Read once when the panel is built; the property command writes
// them back.

#include "platform/SettingsStore.h"

#include <array>
#include <string>

// One flag for each of the four things the panel makes, sends and copies.
struct ContentChoices {
    bool mwc = false;
    bool mtn = false;
    bool sound = false;
    bool led = false;
    bool any() const { return mwc || mtn || sound || led; }
    bool operator==(const ContentChoices&) const = default;
};

// Where the memory-card copy puts an archive.
enum VdaType : int { SystemVda = 0, UserVda = 1 };

struct ContentSettings {
    std::string configPath; // the content configuration text, "mwc.cfg"
    std::string mtnFolder;
    std::string soundFolder;
    std::string ledFolder;
    std::string msDrive; // root of the memory-card drive, with its trailing separator
    ContentChoices make;
    ContentChoices send;
    ContentChoices copy;
    int mtnVdaType = SystemVda;
    int soundVdaType = SystemVda;
    int ledVdaType = SystemVda;
    std::array<int, 4> ipAddress{}; // most significant byte first
    bool previewSoundAndLed = true;
    bool autoloadKfm = false;
    bool autoplayMwcid = false;
};

// Sections and keys as the program has always kept them.
inline constexpr const char* MakeSection = "4000MAKE";
inline constexpr const char* SendSection = "4000SEND";
inline constexpr const char* FileSection = "4000FILE";
inline constexpr const char* NetSection = "4000NET";
inline constexpr const char* PreviewSection = "4000PREVIEW";
inline constexpr const char* MsCopySection = "4000MSCOPY";
inline constexpr const char* VdaTypeSection = "4000VDATYPE";
inline constexpr const char* MsDriveKey = "MSDrive";

ContentSettings loadContentSettings(const SettingsStore& settings);
