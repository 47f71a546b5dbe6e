/*
 * Defines the display values with their start-up settings: boxes, each shape's own colour, filled.
 */
#include "model/DisplayValues.h"

int ModelType = 0;
int ColorScheme = 0;
int ShapeSolid = 1;
std::array<float, 4> UserRobotColor{1.0f, 1.0f, 1.0f, 1.0f};
int BallShown = 0;
int BallLoaded = 0;
