#include "view/ScenePicking.h"

#include "view/PickHits.h"
#include "view/ViewScene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>

namespace {

constexpr int SelectionEntries = 512;
constexpr double PickRegion = 5.0;
// Under every id on the name stack, so each of their hit records holds two names.
constexpr GLuint UnderEveryId = 88;

} // namespace

int pickScene(ViewScene& scene, const ViewCamera& camera, const ViewSettings& settings,
              const std::function<void()>& drawRobot, int x, int y, int previous) {
    std::array<GLuint, SelectionEntries> buffer{};
    glSelectBuffer(SelectionEntries, buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);

    // The pick region in front of the view's own perspective.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble perspective[16];
    glGetDoublev(GL_PROJECTION_MATRIX, perspective);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPickMatrix(x, viewport[3] - y, PickRegion, PickRegion, viewport);
    glMultMatrixd(perspective);
    glMatrixMode(GL_MODELVIEW);
    glLoadName(UnderEveryId);

    scene.draw(camera, settings, drawRobot);

    const GLint hits = glRenderMode(GL_RENDER);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    return chooseHit(buffer, hits, previous);
}
