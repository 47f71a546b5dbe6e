#pragma once
// Program-wide display values that the view keeps; those the robot's drawing reads are
// declared with the model.

#include "model/DisplayValues.h"

// 1 filled polygons, 0 wireframe; ShapeSolid is the copy the box drawing reads.
extern int RenderShaded;
// A dropped ".mid" file is LED data rather than a sound (the view's key L).
extern int MidDropIsLed;
extern int CameraMotionLoaded;
// Set only while the scene is being drawn, so that a draw asked for meanwhile is dropped.
extern int RenderBusy;
