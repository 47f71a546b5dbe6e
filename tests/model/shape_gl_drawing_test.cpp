// Draws shapes into an offscreen OpenGL framebuffer at the view's home camera and looks at
// the pictures; both are saved for a person to look at.

#include "model/GLDrawTarget.h"
#include "model/rkRobot.h"
#include "model/rkShape.h"
#include "view/DisplayValues.h"

#include "support/RecordingPrompter.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <QTest>

#include <GL/gl.h>
#include <GL/glu.h>

#include <memory>

namespace {

// The framebuffer size; the 0.03 share checked below is 5184 of its 172800 pixels.
constexpr int Width = 480;
constexpr int Height = 360;
constexpr QRgb Background = qRgb(0, 0, 0);

// Counts the pixels whose RGB differs from the black clear colour; alpha is masked off.
double coverage(const QImage& image) {
    int covered = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (Background & 0xFFFFFF))
                ++covered;
    return double(covered) / (image.width() * image.height());
}

// The result of save is not checked, so a picture that cannot be written does not fail the test.
void saveArtifact(const QImage& image, const QString& name) {
    QDir().mkpath(TARVIK_ARTIFACT_DIR);
    image.save(QString(TARVIK_ARTIFACT_DIR) + "/" + name);
}

} // namespace

class ShapeGLDrawingTest : public QObject {
    Q_OBJECT

private slots:
    // The order matters: the context is made first, the offscreen surface takes the context's
    // actual format, and the context is made current before the framebuffer is created and bound.
    // All later drawing goes into that framebuffer.
    void initTestCase() {
        QSurfaceFormat format;
        // The compatibility profile keeps the fixed-function calls used here, such as glLightfv,
        // glPushMatrix and gluPerspective.
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setDepthBufferSize(24);
        context_ = std::make_unique<QOpenGLContext>();
        context_->setFormat(format);
        QVERIFY(context_->create());
        surface_ = std::make_unique<QOffscreenSurface>();
        surface_->setFormat(context_->format());
        surface_->create();
        QVERIFY(context_->makeCurrent(surface_.get()));
        QOpenGLFramebufferObjectFormat fboFormat;
        // Without a depth attachment, the GL_DEPTH_TEST set in beginFrame would have no buffer to
        // test against.
        fboFormat.setAttachment(QOpenGLFramebufferObject::Depth);
        fbo_ = std::make_unique<QOpenGLFramebufferObject>(Width, Height, fboFormat);
        QVERIFY(fbo_->bind());
        rkShape::setMeshSource(TARVIK_DATA_DIR, &prompter_);
        target_ = std::make_unique<GLDrawTarget>();
    }

    void cleanupTestCase() {
        // The target and mesh source go first, then the framebuffer is freed while the context is
        // still current, and only then is the context released.
        target_.reset();
        rkShape::setMeshSource("", nullptr);
        fbo_.reset();
        context_->doneCurrent();
    }

    // The body and a head beside it, as boxes and as meshes.
    void bodyAndHeadDrawAsBoxesAndAsMeshes() {
        rkShape body;
        body.setColor(0.2f, 0.8f, 0.8f);
        body.setBox(1.05, 0.0, -0.4, 0.4, -0.98, 0.98);
        body.setCGModel(11);
        rkShape head;
        head.setColor(0.9f, 0.9f, 0.9f);
        head.setBox(0.3, -0.3, -0.5, 0.3, -0.3, 0.3);
        head.setCGModel(1);
        QVERIFY(body.mainMesh().model);
        QVERIFY(head.mainMesh().model);

        // The same globals and scene are drawn in each mode. Box mode draws the body with
        // drawShape and mesh mode with drawBody, and the head is moved up 1.2 and back 1.2 from
        // the body.
        auto draw = [&](int modelType) {
            ModelType = modelType;
            beginFrame();
            glPushMatrix();
            glRotated(60, 0, 1, 0);
            glTranslated(0, -0.5, 0);
            if (modelType == 0)
                target_->drawShape(body);
            else
                target_->drawBody(body);
            glTranslated(0, 1.2, -1.2);
            target_->drawShape(head);
            glPopMatrix();
            glFinish();
            return fbo_->toImage();
        };
        const QImage boxes = draw(0);
        const QImage meshes = draw(1);
        // Restores box mode so the next slot does not start in mesh mode.
        ModelType = 0;
        saveArtifact(boxes, "shapes_box_mode.png");
        saveArtifact(meshes, "shapes_mesh_mode.png");
        QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
        QVERIFY2(coverage(boxes) > 0.03, "the boxes show");
        QVERIFY2(coverage(meshes) > 0.03, "the meshes show");
        // Box and mesh pictures must differ, which shows that ModelType changed what was drawn.
        QVERIFY(boxes != meshes);
        // A nonzero display list shows that the mesh drawing built one.
        QVERIFY(body.mainMesh().displayList != 0);
        QVERIFY(prompter_.entries.empty());
    }

    // The whole robot at the home camera, as the view shows it after start-up.
    void robotDrawsAtTheHomeCameraAsBoxesAndAsMeshes() {
        rkRobot robot(prompter_, std::string(TARVIK_DATA_DIR) + "/TAMBRELLO.dat");
        QVERIFY(robot.hasTree());
        auto draw = [&](int modelType) {
            ModelType = modelType;
            beginFrame();
            glPushMatrix();
            // The robot applies its own placement through the target, in the chosen mode.
            robot.ApplyPlacement(*target_, modelType);
            glPopMatrix();
            glFinish();
            return fbo_->toImage();
        };
        const QImage boxes = draw(0);
        const QImage meshes = draw(1);
        ModelType = 0;
        saveArtifact(boxes, "robot_box_mode.png");
        saveArtifact(meshes, "robot_mesh_mode.png");
        QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
        const double boxShare = coverage(boxes);
        const double meshShare = coverage(meshes);
        qInfo("robot covers %.1f%% as boxes, %.1f%% as meshes", boxShare * 100, meshShare * 100);
        // The upper bound of 60% fails a robot drawn so near the camera that it fills the view.
        QVERIFY2(boxShare > 0.03 && boxShare < 0.6, "the boxed robot fills a plausible share");
        QVERIFY2(meshShare > 0.03 && meshShare < 0.6, "the meshed robot fills a plausible share");
        QVERIFY(boxes != meshes);
        QVERIFY(prompter_.entries.empty());
    }

private:
    // The view's home camera: eye at (0, 0.3, 10), 30 degrees of view, planes 1 and 60.
    void beginFrame() {
        // The light position is set while the modelview is identity, so the lamp stays fixed
        // relative to the eye. The final translate then moves the scene 10 away and 0.3 down.
        glViewport(0, 0, Width, Height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(30, double(Width) / Height, 1, 60);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const GLfloat position[] = {0.0f, 0.0f, 0.5f, 1.0f};
        const GLfloat diffuse[] = {0.8f, 0.7f, 0.65f, 1.0f};
        const GLfloat ambient[] = {0.25f, 0.25f, 0.25f, 1.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, position);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glTranslatef(0.0f, -0.3f, -10.0f);
    }

    RecordingPrompter prompter_;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLFramebufferObject> fbo_;
    std::unique_ptr<GLDrawTarget> target_;
};

QTEST_MAIN(ShapeGLDrawingTest)
#include "shape_gl_drawing_test.moc"
