#pragma once
// The view's program-wide display values that the robot's drawing reads. The display options
// set them; all start as the view's defaults are applied at start-up.

#include <array>

// 0 boxes, 1 meshes, 2 a mesh kind for which no meshes exist.
extern int ModelType;
// 0 each shape's own colour, 1 to 7 a colour for the whole robot (7: UserRobotColor).
extern int ColorScheme;
// 1 filled boxes, 0 wire boxes; the view's copy of its shaded switch.
extern int ShapeSolid;
extern std::array<float, 4> UserRobotColor;
extern int BallShown;
extern int BallLoaded;
