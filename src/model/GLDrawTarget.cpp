#include "model/GLDrawTarget.h"

#include "model/rkShape.h"
#include "model/rkodDraw.h"
#include "platform/ProgramFolder.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

GLUquadric* asQuadric(void* quadric) {
    return static_cast<GLUquadric*>(quadric);
}

} // namespace

GLDrawTarget::GLDrawTarget() : quadric_(gluNewQuadric()) {}

GLDrawTarget::~GLDrawTarget() {
    if (quadric_)
        gluDeleteQuadric(asQuadric(quadric_));
}

void GLDrawTarget::pushMatrix() {
    glPushMatrix();
}
void GLDrawTarget::popMatrix() {
    glPopMatrix();
}
void GLDrawTarget::translate(double x, double y, double z) {
    glTranslated(x, y, z);
}
void GLDrawTarget::rotate(double degrees, double x, double y, double z) {
    glRotated(degrees, x, y, z);
}

void GLDrawTarget::pushName(unsigned name) {
    glPushName(name);
}
void GLDrawTarget::popName() {
    glPopName();
}
void GLDrawTarget::loadName(unsigned name) {
    glLoadName(name);
}
void GLDrawTarget::drawShape(rkShape& shape) {
    shape.drawShape(*this);
}
void GLDrawTarget::drawBody(rkShape& shape) {
    shape.drawBody(*this);
}

void GLDrawTarget::material(const rkColor& color) {
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, color.data());
}

void GLDrawTarget::specular(const rkColor& color, float shininess) {
    glMaterialfv(GL_FRONT, GL_SPECULAR, color.data());
    glMaterialf(GL_FRONT, GL_SHININESS, shininess);
}

void GLDrawTarget::drawMesh(rkMeshSlot& slot) {
    if (!slot.model)
        return;
    if (slot.displayList == 0)
        slot.displayList = rkodBuildDisplayList(*slot.model, RKOD_SMOOTH);
    if (slot.displayList != 0)
        glCallList(slot.displayList);
}

void GLDrawTarget::drawMeshDirect(const rkodModel& model) {
    rkodDrawModel(model, RKOD_SMOOTH);
}

void GLDrawTarget::sphere(double radius, int slices, int stacks) {
    gluSphere(asQuadric(quadric_), radius, slices, stacks);
}

void GLDrawTarget::partialDisk(double inner, double outer, int slices, int loops, double start,
                               double sweep) {
    gluPartialDisk(asQuadric(quadric_), inner, outer, slices, loops, start, sweep);
}

void GLDrawTarget::boxFace(BoxPrimitive kind, const std::array<double, 3>& normal,
                           const std::array<std::array<double, 3>, 4>& corners) {
    glBegin(kind == BoxPrimitive::Quads ? GL_QUADS : GL_LINES);
    for (const auto& corner : corners) {
        glNormal3dv(normal.data());
        glVertex3dv(corner.data());
    }
    glEnd();
}

std::optional<std::array<double, 2>> GLDrawTarget::project(double x, double y, double z) {
    GLdouble modelView[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble windowX = 0, windowY = 0, windowZ = 0;
    if (gluProject(x, y, z, modelView, projection, viewport, &windowX, &windowY, &windowZ) !=
        GL_TRUE)
        return std::nullopt;
    return std::array<double, 2>{windowX, windowY};
}

void useProgramMeshes(Prompter& prompter) {
    rkShape::setMeshSource(programDataFolder(), &prompter);
}
