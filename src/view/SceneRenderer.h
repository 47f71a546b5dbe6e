#pragma once
// Draws one frame of the scene into a picture, offscreen, without the view's widget: the
// movie and the screen image take their frames from here. It has a context of its own,
// sharing display lists and textures with the view's when given it, and a framebuffer of
// the picture's size.

#include <QImage>
#include <QSize>

#include <functional>
#include <memory>

class GLDrawTarget;
class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class ViewScene;
struct ViewCamera;
struct ViewSettings;

class SceneRenderer {
public:
    // `shareWith`: the view's context, whose ground the view's scene built; null for a
    // context of its own (the scene given must then have been built in none or in this one).
    explicit SceneRenderer(QOpenGLContext* shareWith = nullptr);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // False when no OpenGL context could be made; every frame is then a null picture.
    bool isValid() const;

    // Places and draws one robot into the renderer's own drawing target.
    using DrawRobot = std::function<void(GLDrawTarget& target)>;
    // The scene as the view draws it, at that size, top row first. Leaves no context current.
    QImage renderFrame(ViewScene& scene, const ViewCamera& camera, const ViewSettings& settings,
                       const DrawRobot& drawRobot, QSize size);

private:
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer_;
    std::unique_ptr<GLDrawTarget> target_;
    bool sceneReady_ = false;
};
