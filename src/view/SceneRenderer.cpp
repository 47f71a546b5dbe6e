/*
 * Renders the scene offscreen. The constructor makes a compatibility-profile context with a 24-bit
 * depth buffer and an offscreen surface, sharing with the given context when there is one. If the
 * context can't be created it is dropped, and every frame is then a null picture. renderFrame
 * makes that context current, keeps one framebuffer matched to the requested size, initializes the
 * scene once per renderer, draws, and reads the result back as an RGB32 picture. The destructor
 * frees the drawing target and the framebuffer while the context is current.
 */
#include "view/SceneRenderer.h"

#include "model/GLDrawTarget.h"
#include "view/DisplayValues.h"
#include "view/ViewCamera.h"
#include "view/ViewScene.h"

#include <GL/gl.h>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

SceneRenderer::SceneRenderer(QOpenGLContext* shareWith)
    : surface_(std::make_unique<QOffscreenSurface>()),
      context_(std::make_unique<QOpenGLContext>()) {
    QSurfaceFormat format = shareWith ? shareWith->format() : QSurfaceFormat::defaultFormat();
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    context_->setFormat(format);
    if (shareWith)
        context_->setShareContext(shareWith);
    if (!context_->create()) {
        context_.reset();
        return;
    }
    surface_->setFormat(context_->format());
    surface_->create();
}

SceneRenderer::~SceneRenderer() {
    if (context_ && context_->makeCurrent(surface_.get())) {
        // The drawing target's lists and the framebuffer belong to this context.
        target_.reset();
        framebuffer_.reset();
        context_->doneCurrent();
    }
}

bool SceneRenderer::isValid() const {
    return context_ != nullptr;
}

QImage SceneRenderer::renderFrame(ViewScene& scene, const ViewCamera& camera,
                                  const ViewSettings& settings, const DrawRobot& drawRobot,
                                  QSize size) {
    if (!context_ || size.isEmpty() || !context_->makeCurrent(surface_.get()))
        return {};
    // A new size replaces the framebuffer, and the old one is freed first while the context is
    // still current.
    if (!framebuffer_ || framebuffer_->size() != size) {
        framebuffer_.reset();
        framebuffer_ = std::make_unique<QOpenGLFramebufferObject>(
            size, QOpenGLFramebufferObject::CombinedDepthStencil);
    }
    framebuffer_->bind();
    // The fixed state (depth, the eye's light, blending) is this context's own.
    if (!sceneReady_) {
        scene.initialize(camera, size.width(), size.height());
        sceneReady_ = true;
    }
    glViewport(0, 0, size.width(), size.height());
    scene.setProjection(camera, size.width(), size.height());
    glPolygonMode(GL_FRONT_AND_BACK, RenderShaded ? GL_FILL : GL_LINE);
    if (!target_)
        target_ = std::make_unique<GLDrawTarget>();
    scene.draw(camera, settings, [&] {
        if (drawRobot)
            drawRobot(*target_);
    });
    framebuffer_->release();
    // Read back top row first, as a picture is.
    QImage picture = framebuffer_->toImage();
    context_->doneCurrent();
    return picture.convertToFormat(QImage::Format_RGB32);
}
