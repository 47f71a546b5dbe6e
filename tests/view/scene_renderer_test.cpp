// One frame of the scene drawn offscreen: without any window, and for the view as its window
// shows it.
#include "app/CMainFrame.h"
#include "model/GLDrawTarget.h"
#include "support/MainFrameWindows.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/WindowPictures.h"
#include "view/CTarvikView.h"
#include "view/SceneRenderer.h"
#include "view/ViewCamera.h"
#include "view/ViewScene.h"
#include "view/ViewSettings.h"

#include <GL/gl.h>
#include <QtTest>

#include <cstdlib>

namespace {

bool near(QColor color, int red, int green, int blue) {
    return std::abs(color.red() - red) <= 2 && std::abs(color.green() - green) <= 2 &&
           std::abs(color.blue() - blue) <= 2;
}

} // namespace

class SceneRendererTest : public QObject {
    Q_OBJECT
private slots:
    void drawsAFrameWithoutAnyWindowTopRowFirst();
    void theViewsOffscreenFrameIsTheSceneItsWindowShows();
};

void SceneRendererTest::drawsAFrameWithoutAnyWindowTopRowFirst() {
    SceneRenderer renderer;
    QVERIFY(renderer.isValid());
    ViewScene scene;
    ViewSettings settings;
    settings.background = {0.2f, 0.4f, 0.6f};
    ViewCamera camera;
    int robots = 0;
    // Stands for the robot: an unlit white square over the upper half of the picture, at the
    // height of the eye, 10 units in front of it.
    auto drawRobot = [&](GLDrawTarget&) {
        ++robots;
        glDisable(GL_LIGHTING);
        glColor3f(1.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        glVertex3f(-20.0f, 0.3f, 0.0f);
        glVertex3f(20.0f, 0.3f, 0.0f);
        glVertex3f(20.0f, 20.0f, 0.0f);
        glVertex3f(-20.0f, 20.0f, 0.0f);
        glEnd();
        glEnable(GL_LIGHTING);
    };
    const QImage picture = renderer.renderFrame(scene, camera, settings, drawRobot, {64, 48});
    QCOMPARE(picture.size(), QSize(64, 48));
    QCOMPARE(robots, 1);
    // 0.2, 0.4, 0.6 of 255.
    QVERIFY(near(picture.pixelColor(32, 40), 51, 102, 153));
    QVERIFY(near(picture.pixelColor(32, 5), 255, 255, 255));

    // The copies of the robot are drawn with the same call.
    scene.secondRobot = true;
    scene.thirdRobot = true;
    renderer.renderFrame(scene, camera, settings, drawRobot, {64, 48});
    QCOMPARE(robots, 4);
}

void SceneRendererTest::theViewsOffscreenFrameIsTheSceneItsWindowShows() {
    MemorySettings settings;
    RecordingPrompter prompter;
    std::unique_ptr<CMainFrame> frame = openMainFrame(settings, prompter);
    QVERIFY(frame);
    CTarvikView* view = frame->view();
    QTRY_VERIFY(view->scenesDrawn() > 0);
    view->RenderScene();
    const QImage shown = view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    const QImage offscreen = view->renderOffscreen(view->size() * view->devicePixelRatio());
    QCOMPARE(offscreen.size(), shown.size());
    QVERIFY(saveTestPicture(offscreen, "view_offscreen.png"));
    // The same picture but for the odd pixel: the highlight of the joint Pose Control has
    // selected comes and goes between draws.
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor a = offscreen.pixelColor(x, y), b = shown.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                    std::abs(a.blue() - b.blue()) >
                24)
                ++differing;
        }
    QVERIFY2(differing < shown.width() * shown.height() / 50,
             qPrintable(QString("%1 pixels differ").arg(differing)));
    QVERIFY(near(offscreen.pixelColor(4, 4), 128, 128, 128));
    // The window draws on as before.
    const int before = view->scenesDrawn();
    view->RenderScene();
    QCOMPARE(view->scenesDrawn(), before + 1);
}

QTEST_MAIN(SceneRendererTest)
#include "scene_renderer_test.moc"
