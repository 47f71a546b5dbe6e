#pragma once
// The OpenGL side of the view: the fixed scene state made once with the context, the
// projection, the ground's display list and the drawing of the whole scene.

#include "view/CyclingLight.h"

#include <array>
#include <functional>
#include <vector>

struct ViewCamera;
struct ViewSettings;

class ViewScene {
public:
    ViewScene();
    ~ViewScene();
    ViewScene(const ViewScene&) = delete;
    ViewScene& operator=(const ViewScene&) = delete;

    // With the view's context current: depth, projection, the fixed light, blending.
    void initialize(const ViewCamera& camera, int width, int height);
    void setProjection(const ViewCamera& camera, int width, int height);
    // Called with the context current; `drawRobot` places and draws one robot.
    void draw(const ViewCamera& camera, const ViewSettings& settings,
              const std::function<void()>& drawRobot);
    // Frees the GL objects while the context is still current.
    void releaseGL();

    // Replaces the ground's display list; 0 leaves none.
    void setGroundList(unsigned list);
    // New ground lists, with the context current: the grid, the plane, the textured plane
    // (`image` 512 by 512 red, green, blue bytes).
    void buildGrid(const std::array<float, 4>& color);
    void buildPlane(const std::array<float, 4>& color);
    void buildTexturedPlane(const std::vector<unsigned char>& image);
    unsigned groundList() const { return groundList_; }

    bool spotlight = false;
    bool secondRobot = false;
    bool thirdRobot = false;
    std::array<float, 4> ballColor{1.0f, 0.4f, 0.6f, 1.0f};
    float ballRadius = 0.4f;
    CyclingLight cyclingLight;

private:
    void applyCamera(const ViewCamera& camera);
    void drawBall();

    void* quadric_ = nullptr;
    unsigned groundList_ = 0;
    unsigned groundTexture_ = 0;
};
