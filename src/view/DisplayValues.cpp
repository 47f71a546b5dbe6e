/*
 * Defines the program-wide display values with their starting state: low-polygon meshes, scheme 1,
 * filled polygons, no ball loaded or shown.
 */
#include "view/DisplayValues.h"

int ModelType = 1;
int ColorScheme = 1;
int RenderShaded = 1;
int ShapeSolid = 1;
std::array<float, 4> UserRobotColor{0.9f, 0.3f, 0.3f, 1.0f};
int MidDropIsLed = 0;
int BallShown = 0;
int BallLoaded = 0;
int CameraMotionLoaded = 0;
int RenderBusy = 0;
