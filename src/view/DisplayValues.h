#pragma once
// Program-wide display values that the view keeps and the robot's drawing reads.

#include <array>

// Model quality: 0 boxes, 1 the low-polygon meshes.
extern int ModelType;
extern int ColorScheme;
// 1 filled polygons, 0 wireframe; ShapeSolid is the copy the box drawing reads.
extern int RenderShaded;
extern int ShapeSolid;
// Red, green, blue, alpha.
extern std::array<float, 4> UserRobotColor;
// A dropped ".mid" file is LED data rather than a sound (the view's key L).
extern int MidDropIsLed;
extern int BallShown;
extern int BallLoaded;
extern int CameraMotionLoaded;
// Set only while the scene is being drawn, so that a draw asked for meanwhile is dropped.
extern int RenderBusy;
