#include "view/ViewCamera.h"

#include "model/Timelines.h"

void ViewCamera::take(const CameraFrame& frame) {
    eyeX = frame.eyeX;
    eyeY = frame.eyeY;
    eyeZ = frame.eyeZ;
    rotationX = frame.rotationX;
    rotationY = frame.rotationY;
}
