#pragma once
// The view's values kept between runs: read when the view is made, written at exit.

#include <array>

class SettingsStore;

struct ViewSettings {
    int modelType = 1;
    int colorScheme = 1;
    int renderShaded = 1;
    float secondOffsetX = -1.5f;
    float secondOffsetZ = -1.5f;
    float secondRotation = 180.0f;
    std::array<float, 3> background{0.5f, 0.5f, 0.5f};
    int moveWithDialogs = 0;
    std::array<float, 4> userRobotColor{0.9f, 0.3f, 0.3f, 1.0f};
    int groundMode = 3;
    std::array<float, 4> groundColor{0.1f, 0.7f, 0.1f, 1.0f};
    int midiDelay = 0;

    // Reads every value kept for the start; the model quality always starts at 1.
    void load(const SettingsStore& store);
    // Writes the values kept at exit, in the order the program has always written them.
    void saveAtExit(SettingsStore& store) const;
    void saveSecondRobot(SettingsStore& store) const;
    void saveBackground(SettingsStore& store) const;
    void saveUserRobotColor(SettingsStore& store) const;
    void saveGroundColor(SettingsStore& store) const;
};

// Section and key names of the view's settings.
extern const char* const ViewSection;
extern const char* const PreviewSection;
extern const char* const DialogSection;
extern const char* const MidiDelayKey;
