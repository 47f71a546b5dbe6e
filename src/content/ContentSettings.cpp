#include "content/ContentSettings.h"

namespace {

ContentChoices loadChoices(const SettingsStore& settings, const char* section) {
    ContentChoices choices;
    choices.mwc = settings.getInt(section, "MWC", 0) != 0;
    choices.mtn = settings.getInt(section, "Mtn", 0) != 0;
    choices.sound = settings.getInt(section, "Sound", 0) != 0;
    choices.led = settings.getInt(section, "LED", 0) != 0;
    return choices;
}

} // namespace

ContentSettings loadContentSettings(const SettingsStore& settings) {
    ContentSettings loaded;
    loaded.make = loadChoices(settings, MakeSection);
    loaded.send = loadChoices(settings, SendSection);
    loaded.copy = loadChoices(settings, MsCopySection);
    loaded.configPath = settings.getString(FileSection, "MWC", "");
    loaded.mtnFolder = settings.getString(FileSection, "Mtn", "");
    loaded.soundFolder = settings.getString(FileSection, "Sound", "");
    loaded.ledFolder = settings.getString(FileSection, "LED", "");
    loaded.msDrive = settings.getString(FileSection, MsDriveKey, "");
    for (int i = 0; i < 4; ++i)
        loaded.ipAddress[i] =
            settings.getInt(NetSection, "IPAddress" + std::to_string(i), 0) & 0xFF;
    loaded.previewSoundAndLed = settings.getInt(PreviewSection, "SoundAndLED", 1) != 0;
    loaded.autoloadKfm = settings.getInt(PreviewSection, "AutoloadKfm", 0) != 0;
    loaded.autoplayMwcid = settings.getInt(PreviewSection, "AutoplayMWCID", 0) != 0;
    loaded.mtnVdaType = settings.getInt(VdaTypeSection, "Mtn", SystemVda);
    loaded.soundVdaType = settings.getInt(VdaTypeSection, "Sound", SystemVda);
    loaded.ledVdaType = settings.getInt(VdaTypeSection, "LED", SystemVda);
    return loaded;
}
