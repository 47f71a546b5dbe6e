/*
 * Copies the eye and the turns to and from a CameraFrame, leaving the lens untouched.
 */
#include "view/ViewCamera.h"

#include "model/Timelines.h"

void ViewCamera::take(const CameraFrame& frame) {
    eyeX = frame.eyeX;
    eyeY = frame.eyeY;
    eyeZ = frame.eyeZ;
    rotationX = frame.rotationX;
    rotationY = frame.rotationY;
}

CameraFrame ViewCamera::frame() const {
    return {eyeX, eyeY, eyeZ, rotationX, rotationY};
}
