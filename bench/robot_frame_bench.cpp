// One frame of the robot in mesh mode drawn from display lists into an offscreen framebuffer.
#include "BenchSupport.h"
#include "model/GLDrawTarget.h"
#include "model/rkRobot.h"
#include "model/rkShape.h"
#include "view/DisplayValues.h"

#include "support/QuietPrompter.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

#include <GL/gl.h>
#include <GL/glu.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_RobotFrameInMeshMode(benchmark::State& state) {
    QSurfaceFormat format;
    // The fixed-function calls below (matrix stack, lighting, gluPerspective) need a compatibility
    // profile; the 24-bit depth buffer serves the depth test.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    QOpenGLContext context;
    context.setFormat(format);
    QOffscreenSurface surface;
    // Without a context the run is marked failed and returns before any GL call.
    if (!context.create()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    surface.setFormat(context.format());
    surface.create();
    context.makeCurrent(&surface);
    QOpenGLFramebufferObjectFormat fboFormat;
    fboFormat.setAttachment(QOpenGLFramebufferObject::Depth);
    // Drawing goes to an offscreen 640 by 480 target with depth, and the viewport and the 640/480
    // aspect below match it.
    QOpenGLFramebufferObject fbo(640, 480, fboFormat);
    fbo.bind();

    QuietPrompter prompter;
    rkShape::setMeshSource(TARVIK_DATA_DIR, &prompter);
    rkRobot robot(prompter, std::string(TARVIK_DATA_DIR) + "/TAMBRELLO.dat");
    GLDrawTarget target;
    // The global model mode is set to meshes for the draw and set to 0 once the timed loop ends.
    ModelType = 1;
    glViewport(0, 0, 640, 480);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(30, 640.0 / 480.0, 1, 60);
    glMatrixMode(GL_MODELVIEW);
    // Each frame clears, places the camera, and draws the robot between a push and a pop so its
    // placement does not carry into the next frame; glFinish waits for the drawing so the measured
    // time includes it.
    auto frame = [&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        glTranslatef(0.0f, -0.3f, -10.0f);
        glPushMatrix();
        robot.ApplyPlacement(target, ModelType);
        glPopMatrix();
        glFinish();
    };
    frame(); // compiles the display lists
    for (auto _ : state)
        frame();
    ModelType = 0;
    context.doneCurrent();
}
BENCHMARK(BM_RobotFrameInMeshMode)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks<QGuiApplication>(argc, argv);
}
