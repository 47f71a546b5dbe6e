/*
 * Reads and writes the panel's settings through a SettingsStore, one key per kind under each
 * section, with the key names taken from KindKeys. load builds a fresh ContentSettings from the
 * stored values, falling back to defaults for missing keys. writeProperty writes the same keys
 * back except SoundAndLED, which only writePreviewWithSoundAndLed stores. Both overloads of path
 * share pathOf, so the const and the mutable lookup always pick the same member for a kind.
 */
#include "content/ContentSettings.h"

#include "platform/SettingsStore.h"
#include "platform/TextFormat.h"

#include <algorithm>

namespace {

const char* const MakeSection = "4000MAKE";
const char* const SendSection = "4000SEND";
const char* const FileSection = "4000FILE";
const char* const NetSection = "4000NET";
const char* const PreviewSection = "4000PREVIEW";
const char* const CopySection = "4000MSCOPY";
const char* const ArchiveSection = "4000VDATYPE";

// Indexed by ContentKind, so the enum's order fixes which key each kind reads; the archive loops
// use indices 1 to 3, the Mtn, Sound and LED keys.
const char* const KindKeys[ContentKindCount] = {"MWC", "Mtn", "Sound", "LED"};
const char* const AddressKeys[4] = {"IPAddress0", "IPAddress1", "IPAddress2", "IPAddress3"};
const char* const MsDriveKey = "MSDrive";
const char* const SoundAndLedKey = "SoundAndLED";
const char* const AutoloadKey = "AutoloadKfm";
const char* const AutoplayKey = "AutoplayMWCID";

// One switch serves both path overloads: with a const Settings, auto& deduces a const reference.
// MwcContent, and any value outside the three folder kinds, falls to the default, the
// configuration file path.
template <class Settings> auto& pathOf(Settings& s, ContentKind kind) {
    switch (kind) {
    case MtnContent:
        return s.mtnFolder;
    case SoundContent:
        return s.soundFolder;
    case LedContent:
        return s.ledFolder;
    default:
        return s.configurationPath;
    }
}

// The loops keep the index below ContentKindCount, so the cast always yields one of the four
// kinds.
ContentKind kindAt(int index) {
    return static_cast<ContentKind>(index);
}

} // namespace

const std::string& ContentSettings::path(ContentKind kind) const {
    return pathOf(*this, kind);
}

std::string& ContentSettings::path(ContentKind kind) {
    return pathOf(*this, kind);
}

ContentSettings ContentSettings::load(const SettingsStore& store) {
    ContentSettings s;
    for (int kind = 0; kind < ContentKindCount; ++kind) {
        s.make[kind] = store.getInt(MakeSection, KindKeys[kind], 0);
        s.send[kind] = store.getInt(SendSection, KindKeys[kind], 0);
        // Assigns through the mutable path overload, so kind 0 fills configurationPath and kinds 1
        // to 3 fill the three folders.
        s.path(kindAt(kind)) = store.getString(FileSection, KindKeys[kind], "");
    }
    s.memoryCardDrive = store.getString(FileSection, MsDriveKey, "");
    for (int i = 0; i < 4; ++i)
        s.address[i] = static_cast<std::uint8_t>(store.getInt(NetSection, AddressKeys[i], 0));
    // Defaults to 1, unlike the other flags, so preview with sound and LED is on until a value is
    // stored.
    s.previewWithSoundAndLed = store.getInt(PreviewSection, SoundAndLedKey, 1);
    s.autoload = store.getInt(PreviewSection, AutoloadKey, 0);
    s.autoplay = store.getInt(PreviewSection, AutoplayKey, 0);
    for (int kind = 0; kind < ContentKindCount; ++kind)
        s.copy[kind] = store.getInt(CopySection, KindKeys[kind], 0);
    // archiveKind[i] pairs with KindKeys[i + 1]: index 0 is Mtn, 1 Sound, 2 LED.
    for (int i = 0; i < 3; ++i)
        s.archiveKind[i] = store.getInt(ArchiveSection, KindKeys[i + 1], 0);
    return s;
}

// Leaves the SoundAndLED key alone, so a property OK never overwrites the check box's stored
// value.
void ContentSettings::writeProperty(SettingsStore& store) const {
    for (int kind = 0; kind < ContentKindCount; ++kind)
        store.setInt(MakeSection, KindKeys[kind], make[kind]);
    for (int kind = 0; kind < ContentKindCount; ++kind)
        store.setInt(SendSection, KindKeys[kind], send[kind]);
    for (int kind = 0; kind < ContentKindCount; ++kind)
        store.setString(FileSection, KindKeys[kind], path(kindAt(kind)));
    store.setString(FileSection, MsDriveKey, memoryCardDrive);
    for (int i = 0; i < 4; ++i)
        store.setInt(NetSection, AddressKeys[i], address[i]);
    for (int kind = 0; kind < ContentKindCount; ++kind)
        store.setInt(CopySection, KindKeys[kind], copy[kind]);
    for (int i = 0; i < 3; ++i)
        store.setInt(ArchiveSection, KindKeys[i + 1], archiveKind[i]);
    store.setInt(PreviewSection, AutoloadKey, autoload);
    store.setInt(PreviewSection, AutoplayKey, autoplay);
}

void ContentSettings::writePreviewWithSoundAndLed(SettingsStore& store) const {
    store.setInt(PreviewSection, SoundAndLedKey, previewWithSoundAndLed);
}

std::string ContentSettings::addressText() const {
    return formatInt(address[0]) + "." + formatInt(address[1]) + "." + formatInt(address[2]) + "." +
           formatInt(address[3]);
}

// Any nonzero make choice enables Make Files; all zero, as with no stored keys, disables it.
bool ContentSettings::anyMake() const {
    return std::any_of(make.begin(), make.end(), [](int on) { return on != 0; });
}

bool ContentSettings::anyCopy() const {
    return std::any_of(copy.begin(), copy.end(), [](int on) { return on != 0; });
}
