/*
 * Saves and loads the user view point as five settings under ViewSection. One table pairs each key
 * with a CameraFrame member pointer, so writing and reading visit the same keys in the same order.
 */
#include "view/UserViewPoint.h"

#include "platform/SettingsStore.h"
#include "view/ViewSettings.h"

namespace {

struct ViewPointValue {
    const char* key;
    float CameraFrame::*field;
};

// In the order the values are written.
constexpr ViewPointValue ViewPointValues[5] = {
    {"UserViewPoint1EyeX", &CameraFrame::eyeX},
    {"UserViewPoint1EyeY", &CameraFrame::eyeY},
    {"UserViewPoint1EyeZ", &CameraFrame::eyeZ},
    {"UserViewPoint1RotX", &CameraFrame::rotationX},
    {"UserViewPoint1RotY", &CameraFrame::rotationY},
};

} // namespace

void recordUserViewPoint(SettingsStore& store, const CameraFrame& camera) {
    for (const ViewPointValue& value : ViewPointValues)
        store.setReal(ViewSection, value.key, camera.*value.field);
}

CameraFrame readUserViewPoint(const SettingsStore& store) {
    CameraFrame camera;
    for (const ViewPointValue& value : ViewPointValues)
        camera.*value.field = store.getFloat(ViewSection, value.key, 0.0f);
    return camera;
}
