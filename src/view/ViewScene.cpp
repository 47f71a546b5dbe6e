/*
 * Sets up and draws the fixed-function OpenGL scene. `initialize` runs once per context and sets
 * depth testing, the projection, an eye-fixed light 0 and the blend function. `draw` clears to the
 * background, applies the camera, and lights light 1 with a cycling colour when `spotlight` is
 * set. It then calls the ground's display list, the ball and the robot callback, and up to two
 * extra copies of the robot. Each `build*` call compiles a new ground list and hands it to
 * `setGroundList`, which deletes the old one. `releaseGL` frees the list, the ground texture and
 * the quadric; it must run while the context is still current.
 */
#include "view/ViewScene.h"

#include "model/Timelines.h"
#include "view/DisplayValues.h"
#include "view/ViewCamera.h"
#include "view/ViewSettings.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// `quadric_` is held as `void*`, so every GLU call on it casts it back here.
GLUquadric* asQuadric(void* quadric) {
    return static_cast<GLUquadric*>(quadric);
}

} // namespace

ViewScene::ViewScene() {}

ViewScene::~ViewScene() = default;

// The quadric is made only on the first call, so calling this again for a new size or camera keeps
// it.
void ViewScene::initialize(const ViewCamera& camera, int width, int height) {
    if (!quadric_)
        quadric_ = gluNewQuadric();
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    // `setProjection` leaves `GL_MODELVIEW` current, so the `glLoadIdentity` below resets the
    // model-view matrix, not the projection.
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

    // Only the blend function is set here; blending itself is not enabled in this file.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// A height of 0 falls back to an aspect of 1 instead of dividing by zero; for example, 800 by 600
// gives 1.333.
void ViewScene::setProjection(const ViewCamera& camera, int width, int height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double aspect = height == 0 ? 1.0 : static_cast<double>(width) / height;
    gluPerspective(camera.fieldOfView, aspect, camera.nearPlane, camera.farPlane);
    glMatrixMode(GL_MODELVIEW);
}

// Because the matrices multiply in order, a vertex is first turned by `rotationY` about −X, then
// by `rotationX` about −Y, and last shifted by minus the eye position.
void ViewScene::applyCamera(const ViewCamera& camera) {
    glTranslatef(-camera.eyeX, -camera.eyeY, -camera.eyeZ);
    glRotatef(camera.rotationX, 0.0f, -1.0f, 0.0f);
    glRotatef(camera.rotationY, -1.0f, 0.0f, 0.0f);
}

void ViewScene::draw(const ViewCamera& camera, const ViewSettings& settings,
                     const std::function<void()>& drawRobot) {
    glClearColor(settings.background[0], settings.background[1], settings.background[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The outer push keeps the camera transform from piling up over successive draws.
    glPushMatrix();
    applyCamera(camera);

    if (spotlight) {
        // `advance` runs once for each draw with the spotlight on, so the light's colour moves on
        // with every frame drawn.
        const std::array<float, 3>& rgb = cyclingLight.advance();
        const GLfloat ambient[] = {0.0f, 0.0f, 0.0f, 1.0f};
        const GLfloat diffuse[] = {rgb[0], rgb[1], rgb[2], 1.0f};
        const GLfloat specular[] = {0.1f, 0.1f, 0.1f, 1.0f};
        glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
        glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
        glLightfv(GL_LIGHT1, GL_SPECULAR, specular);
        glEnable(GL_LIGHT1);
    } else {
        // Off in whichever context draws: the window's and the movie's each keep their own.
        glDisable(GL_LIGHT1);
    }

    // A list id of 0 means no ground is drawn.
    if (groundList_ != 0)
        glCallList(groundList_);

    if (BallShown && BallLoaded)
        drawBall();

    glPushMatrix();
    drawRobot();
    glPopMatrix();
    // Both pops bring the matrix back to where `draw` began, so each copy below applies the camera
    // again itself.
    glPopMatrix();

    // The copies share the robot object, so they always show the same pose.
    if (secondRobot) {
        glPushMatrix();
        applyCamera(camera);
        // Translating first and then rotating turns the copy about its own placed origin. With the
        // defaults, the copy stands at (−1.5, −1.5) turned 180 degrees, and the third at (1.5,
        // 1.5).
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
    // A `CurrentFrame` outside the range reads the ball's entry for frame 0.
    const BallFrame& ball = BallTimeline[isFrameInRange(CurrentFrame) ? CurrentFrame : 0];
    glPushMatrix();
    glTranslatef(ball.x, ball.y, ball.z);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, ballColor.data());
    // Drawn directly, never from a list: Mesa's selection mode breaks on mixed-primitive lists.
    gluSphere(asQuadric(quadric_), ballRadius, 10, 10);
    glPopMatrix();
}

// The old list is deleted before the new id is kept; passing 0 leaves no ground.
void ViewScene::setGroundList(unsigned list) {
    if (groundList_ != 0)
        glDeleteLists(groundList_, 1);
    groundList_ = list;
}

namespace {

// Everything on the ground carries this pick name, so a pick on it hits nothing.
constexpr GLuint GroundPickName = static_cast<GLuint>(-1);
// Every ground shape lies in the plane y = −0.95.
constexpr float GroundHeight = -0.95f;

} // namespace

void ViewScene::buildGrid(const std::array<float, 4>& color) {
    // The new list is compiled before `setGroundList` deletes the old one, so a ground exists
    // until the swap.
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glLoadName(GroundPickName);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, color.data());
    glNormal3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_LINES);
    // The loop draws 41 lines each way, 0.5 apart, spanning −10 to 10. For example, i = 0 gives z
    // = 10 and i = 40 gives z = −10.
    for (int i = 0; i <= 40; ++i) {
        const float t = i * 0.5f;
        glVertex3f(10.0f, GroundHeight, 10.0f - t);
        glVertex3f(-10.0f, GroundHeight, 10.0f - t);
        glVertex3f(10.0f - t, GroundHeight, 10.0f);
        glVertex3f(10.0f - t, GroundHeight, -10.0f);
    }
    glEnd();
    glEndList();
    setGroundList(list);
}

// A single 20 by 20 square, filled with `color`.
void ViewScene::buildPlane(const std::array<float, 4>& color) {
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glLoadName(GroundPickName);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, color.data());
    glBegin(GL_POLYGON);
    glVertex3f(-10.0f, GroundHeight, -10.0f);
    glVertex3f(-10.0f, GroundHeight, 10.0f);
    glVertex3f(10.0f, GroundHeight, 10.0f);
    glVertex3f(10.0f, GroundHeight, -10.0f);
    glEnd();
    glEndList();
    setGroundList(list);
}

// The texture is uploaded only on the first call; a later call with another image keeps the first
// texture and rebuilds only the list.
void ViewScene::buildTexturedPlane(const std::vector<unsigned char>& image) {
    glEnable(GL_DEPTH_TEST);
    // The image goes to the card once, into a texture object that the list binds: a list
    // holding the image itself would send it again at every draw.
    if (groundTexture_ == 0) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        groundTexture_ = texture;
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The texture has three components, so `image` must hold at least 512 × 512 × 3 = 786432
        // bytes.
        glTexImage2D(GL_TEXTURE_2D, 0, 3, 512, 512, 0, GL_RGB, GL_UNSIGNED_BYTE, image.data());
        // With no mipmaps uploaded, the minifying filter must not be a mipmap one, or the texture
        // would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        // Repeat wrapping is what lets the texture coordinates from 0 to 10 tile the image.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, groundTexture_);
    // In decal mode, an RGB texture replaces the lit colour of the plane.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glEnable(GL_TEXTURE_2D);
    glLoadName(GroundPickName);
    glNormal3f(0.0f, 1.0f, 0.0f);
    // The image repeats ten times each way.
    glBegin(GL_POLYGON);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-10.0f, GroundHeight, -10.0f);
    glTexCoord2f(0.0f, 10.0f);
    glVertex3f(-10.0f, GroundHeight, 10.0f);
    glTexCoord2f(10.0f, 10.0f);
    glVertex3f(10.0f, GroundHeight, 10.0f);
    glTexCoord2f(10.0f, 0.0f);
    glVertex3f(10.0f, GroundHeight, -10.0f);
    glEnd();
    // Texturing is turned off and the texture unbound inside the list, so whatever is drawn after
    // the ground stays untextured.
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEndList();
    setGroundList(list);
}

// Setting the list to 0 deletes the current ground list. The texture and the quadric are cleared
// back to zero so that a later `initialize` or build makes them afresh.
void ViewScene::releaseGL() {
    setGroundList(0);
    if (groundTexture_ != 0) {
        const GLuint texture = groundTexture_;
        glDeleteTextures(1, &texture);
        groundTexture_ = 0;
    }
    if (quadric_) {
        gluDeleteQuadric(asQuadric(quadric_));
        quadric_ = nullptr;
    }
}
