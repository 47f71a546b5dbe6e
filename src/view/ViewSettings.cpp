/*
 * Maps each `ViewSettings` field to a section and key in the settings store. `load` reads every
 * field, each with a default equal to the struct's initial value. Saving is split: `saveAtExit`
 * writes only the integer values, while each group of reals has its own save call.
 */
#include "view/ViewSettings.h"

#include "platform/SettingsStore.h"

const char* const ViewSection = "4000View";
const char* const PreviewSection = "PREVIEW";
const char* const DialogSection = "Dialog";
const char* const MidiDelayKey = "MIDIDelay";

namespace {

const char* const NewModelTypeKey = "NewModelType";
const char* const ColorTypeKey = "ColorType";
const char* const RenderModeKey = "RenderMode";
const char* const SecondOffsetXKey = "2ndKoruOffsetX";
const char* const SecondOffsetZKey = "2ndKoruOffsetZ";
const char* const SecondRotationKey = "2ndKoruRotationX";
const char* const BackgroundKeys[3] = {"UserBGColorR", "UserBGColorG", "UserBGColorB"};
const char* const MoveWithDialogsKey = "MoveWithDialogs";
const char* const UserColorKeys[3] = {"UserKORUColorR", "UserKORUColorG", "UserKORUColorB"};
const char* const GroundModeKey = "GroundMode";
const char* const GroundColorKeys[3] = {"GroundColorR", "GroundColorG", "GroundColorB"};

// Every real-valued setting lives in `ViewSection`, so this helper only needs the key and the
// default.
float real(const SettingsStore& store, const char* key, float fallback) {
    return store.getFloat(ViewSection, key, fallback);
}

} // namespace

void ViewSettings::load(const SettingsStore& store) {
    modelType = store.getInt(ViewSection, NewModelTypeKey, 1);
    colorScheme = store.getInt(ViewSection, ColorTypeKey, 1);
    // Some integers are kept in `PreviewSection` and others in `ViewSection`; `saveAtExit` writes
    // each to the same section it is read from.
    renderShaded = store.getInt(PreviewSection, RenderModeKey, 1);
    secondOffsetX = real(store, SecondOffsetXKey, -1.5f);
    secondOffsetZ = real(store, SecondOffsetZKey, -1.5f);
    secondRotation = real(store, SecondRotationKey, 180.0f);
    for (int i = 0; i < 3; ++i)
        background[i] = real(store, BackgroundKeys[i], 0.5f);
    moveWithDialogs = store.getInt(PreviewSection, MoveWithDialogsKey, 0);
    const float userDefaults[3] = {0.9f, 0.3f, 0.3f};
    for (int i = 0; i < 3; ++i)
        userRobotColor[i] = real(store, UserColorKeys[i], userDefaults[i]);
    // Alpha is not stored; it is always set to 1.
    userRobotColor[3] = 1.0f;
    groundMode = store.getInt(PreviewSection, GroundModeKey, 3);
    const float groundDefaults[3] = {0.1f, 0.7f, 0.1f};
    for (int i = 0; i < 3; ++i)
        groundColor[i] = real(store, GroundColorKeys[i], groundDefaults[i]);
    groundColor[3] = 1.0f;
    midiDelay = store.getInt(PreviewSection, MidiDelayKey, 0);
    // Only the low-polygon meshes ship, whatever an older run stored.
    modelType = 1;
}

// Only integers are written here; offsets, rotation and colours are written by their own save
// functions.
void ViewSettings::saveAtExit(SettingsStore& store) const {
    store.setInt(ViewSection, NewModelTypeKey, modelType);
    store.setInt(ViewSection, ColorTypeKey, colorScheme);
    store.setInt(PreviewSection, MidiDelayKey, midiDelay);
    store.setInt(PreviewSection, RenderModeKey, renderShaded);
    store.setInt(PreviewSection, MoveWithDialogsKey, moveWithDialogs);
    store.setInt(PreviewSection, GroundModeKey, groundMode);
}

// The three reals are written under the same keys that `load` reads them from.
void ViewSettings::saveSecondRobot(SettingsStore& store) const {
    store.setReal(ViewSection, SecondOffsetXKey, secondOffsetX);
    store.setReal(ViewSection, SecondOffsetZKey, secondOffsetZ);
    store.setReal(ViewSection, SecondRotationKey, secondRotation);
}

void ViewSettings::saveBackground(SettingsStore& store) const {
    for (int i = 0; i < 3; ++i)
        store.setReal(ViewSection, BackgroundKeys[i], background[i]);
}

// Only red, green and blue are written; alpha is fixed at 1 on load.
void ViewSettings::saveUserRobotColor(SettingsStore& store) const {
    for (int i = 0; i < 3; ++i)
        store.setReal(ViewSection, UserColorKeys[i], userRobotColor[i]);
}

void ViewSettings::saveGroundColor(SettingsStore& store) const {
    for (int i = 0; i < 3; ++i)
        store.setReal(ViewSection, GroundColorKeys[i], groundColor[i]);
}
