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
    const auto deleteAll = [](const auto& lists) {
        for (const auto& [key, list] : lists)
            glDeleteLists(list, 1);
    };
    deleteAll(sphereLists_);
    deleteAll(diskLists_);
    deleteAll(meshLists_);
}

template <typename Key, typename Draw>
void GLDrawTarget::drawFromList(std::map<Key, unsigned>& lists, const Key& key, Draw&& draw) {
    if (selecting_) {
        draw();
        return;
    }
    auto found = lists.find(key);
    if (found == lists.end()) {
        const GLuint list = glGenLists(1);
        if (list == 0) {
            draw();
            return;
        }
        glNewList(list, GL_COMPILE);
        draw();
        glEndList();
        found = lists.emplace(key, list).first;
    }
    glCallList(found->second);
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
    drawFromList(meshLists_, &model, [&] { rkodDrawModel(model, RKOD_SMOOTH); });
}

void GLDrawTarget::sphere(double radius, int slices, int stacks) {
    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    const bool cull = !selecting_ && polygonMode[0] == GL_FILL;
    if (cull)
        glEnable(GL_CULL_FACE);
    drawFromList(sphereLists_, {radius, double(slices), double(stacks)},
                 [&] { gluSphere(asQuadric(quadric_), radius, slices, stacks); });
    if (cull)
        glDisable(GL_CULL_FACE);
}

void GLDrawTarget::partialDisk(double inner, double outer, int slices, int loops, double start,
                               double sweep) {
    drawFromList(diskLists_, {inner, outer, double(slices), double(loops), start, sweep}, [&] {
        gluPartialDisk(asQuadric(quadric_), inner, outer, slices, loops, start, sweep);
    });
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
