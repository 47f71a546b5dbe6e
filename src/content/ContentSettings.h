#pragma once
// The Contents Control panel's settings: where the content's files are, the robot's address,
// and what "Make Files", "Send Files" and "MS Copy" handle. Read once when the panel is made;
// written back by the property command and, for its one key, by the preview check box.

#include <array>
#include <cstdint>
#include <string>

class SettingsStore;

// The four kinds of content file, in the order the settings list them.
enum ContentKind { MwcContent, MtnContent, SoundContent, LedContent, ContentKindCount };

// 0 the system archive, 1 the user archive; Mtn, Sound and LED only.
enum ArchiveKind { SystemArchive = 0, UserArchive = 1 };

struct ContentSettings {
    std::string configurationPath;
    std::string mtnFolder, soundFolder, ledFolder;
    // The card's root as the drive chooser gives it, ending with a separator.
    std::string memoryCardDrive;
    std::array<int, ContentKindCount> make{}, send{}, copy{};
    // Indexed by MtnContent, SoundContent, LedContent less one.
    std::array<int, 3> archiveKind{};
    // Most significant byte first.
    std::array<std::uint8_t, 4> address{};
    int previewWithSoundAndLed = 1;
    int autoload = 0;
    int autoplay = 0;

    static ContentSettings load(const SettingsStore& store);
    // The path kept under the kind's "4000FILE" key: the configuration file for MwcContent,
    // the kind's folder otherwise.
    const std::string& path(ContentKind kind) const;
    std::string& path(ContentKind kind);
    // Every key but "SoundAndLED", which only its check box writes.
    void writeProperty(SettingsStore& store) const;
    void writePreviewWithSoundAndLed(SettingsStore& store) const;

    // "%d.%d.%d.%d".
    std::string addressText() const;
    bool anyMake() const;
    bool anyCopy() const;
    bool operator==(const ContentSettings&) const = default;
};
