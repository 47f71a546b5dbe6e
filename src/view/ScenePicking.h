#pragma once
// Picking in the view: the scene drawn once in OpenGL's selection mode through a pick region
// of 5 x 5 pixels, and the picked id chosen from the hits (chooseHit).

#include <functional>

class ViewScene;
struct ViewCamera;
struct ViewSettings;

// With the view's context current and its perspective the projection, which is left as it
// was. (x, y) in framebuffer pixels from the top left.
int pickScene(ViewScene& scene, const ViewCamera& camera, const ViewSettings& settings,
              const std::function<void()>& drawRobot, int x, int y, int previous);
