#include "view/ViewScene.h"

#include "model/Timelines.h"
#include "view/CTarvikView.h"
#include "view/DisplayValues.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

GLUquadric* asQuadric(void* quadric) {
    return static_cast<GLUquadric*>(quadric);
}

} // namespace

ViewScene::ViewScene() {}

ViewScene::~ViewScene() = default;

void ViewScene::initialize(const ViewCamera& camera, int width, int height) {
    if (!quadric_)
        quadric_ = gluNewQuadric();
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    setProjection(camera, width, height);

    // Set while the model-view matrix is the identity, so the light stays fixed to the eye:
    // a point light on the line of sight just behind it.
    glLoadIdentity();
    const GLfloat ambient[] = {0.25f, 0.25f, 0.25f, 1.0f};
    const GLfloat diffuse[] = {0.8f, 0.7f, 0.65f, 1.0f};
    const GLfloat specular[] = {0.6f, 0.6f, 0.5f, 1.0f};
    const GLfloat position[] = {0.0f, 0.0f, 0.5f, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void ViewScene::setProjection(const ViewCamera& camera, int width, int height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double aspect = height == 0 ? 1.0 : static_cast<double>(width) / height;
    gluPerspective(camera.fieldOfView, aspect, camera.nearPlane, camera.farPlane);
    glMatrixMode(GL_MODELVIEW);
}

void ViewScene::applyCamera(const ViewCamera& camera) {
    glTranslatef(-camera.eyeX, -camera.eyeY, -camera.eyeZ);
    glRotatef(camera.rotationX, 0.0f, -1.0f, 0.0f);
    glRotatef(camera.rotationY, -1.0f, 0.0f, 0.0f);
}

void ViewScene::draw(const ViewCamera& camera, const ViewSettings& settings,
                     const std::function<void()>& drawRobot) {
    glClearColor(settings.background[0], settings.background[1], settings.background[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glPushMatrix();
    applyCamera(camera);

    if (spotlight) {
        const std::array<float, 3>& rgb = cyclingLight.advance();
        const GLfloat ambient[] = {0.0f, 0.0f, 0.0f, 1.0f};
        const GLfloat diffuse[] = {rgb[0], rgb[1], rgb[2], 1.0f};
        const GLfloat specular[] = {0.1f, 0.1f, 0.1f, 1.0f};
        glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
        glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
        glLightfv(GL_LIGHT1, GL_SPECULAR, specular);
        glEnable(GL_LIGHT1);
    }

    if (groundList_ != 0)
        glCallList(groundList_);

    if (BallShown && BallLoaded)
        drawBall();

    glPushMatrix();
    drawRobot();
    glPopMatrix();
    glPopMatrix();

    // The copies share the robot object, so they always show the same pose.
    if (secondRobot) {
        glPushMatrix();
        applyCamera(camera);
        glTranslatef(settings.secondOffsetX, 0.0f, settings.secondOffsetZ);
        glRotatef(settings.secondRotation, 0.0f, 1.0f, 0.0f);
        drawRobot();
        glPopMatrix();
    }
    if (thirdRobot) {
        glPushMatrix();
        applyCamera(camera);
        glTranslatef(-settings.secondOffsetX, 0.0f, -settings.secondOffsetZ);
        glRotatef(settings.secondRotation, 0.0f, 1.0f, 0.0f);
        drawRobot();
        glPopMatrix();
    }
    glFinish();
}

void ViewScene::drawBall() {
    const BallFrame& ball = BallTimeline[isFrameInRange(CurrentFrame) ? CurrentFrame : 0];
    glPushMatrix();
    glTranslatef(ball.x, ball.y, ball.z);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, ballColor.data());
    // Drawn directly, never from a list: Mesa's selection mode breaks on mixed-primitive lists.
    gluSphere(asQuadric(quadric_), ballRadius, 10, 10);
    glPopMatrix();
}

void ViewScene::setGroundList(unsigned list) {
    if (groundList_ != 0)
        glDeleteLists(groundList_, 1);
    groundList_ = list;
}

void ViewScene::releaseGL() {
    setGroundList(0);
    if (quadric_) {
        gluDeleteQuadric(asQuadric(quadric_));
        quadric_ = nullptr;
    }
}
