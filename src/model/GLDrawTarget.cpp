/*
 * Passes the drawing walk's matrix, name and shape calls on to OpenGL, and draws shapes for the
 * robot's meshes and primitives. Spheres, disks and directly drawn meshes go through display lists
 * that are compiled at first use under their parameters and kept in maps until the destructor
 * deletes them. Mesh slots keep their own list inside the slot instead. One GLU quadric, made in
 * the constructor, serves every sphere and disk. While selecting_ is set, the map paths draw at
 * once and spheres are not culled.
 */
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

// Only the lists in the three maps are deleted here; lists built by drawMesh stay with their
// slots.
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

namespace {

// Culls back faces while it lives, when told to.
class BackFaceCulling {
public:
    // Culling is switched on only when asked, and switched off again when the guard goes out of
    // scope, so it covers exactly one draw.
    explicit BackFaceCulling(bool on) : on_(on) {
        if (on_)
            glEnable(GL_CULL_FACE);
    }
    ~BackFaceCulling() {
        if (on_)
            glDisable(GL_CULL_FACE);
    }
    BackFaceCulling(const BackFaceCulling&) = delete;
    BackFaceCulling& operator=(const BackFaceCulling&) = delete;

private:
    bool on_;
};

} // namespace

// Only filled polygons hide what is behind them, only a matrix that keeps the turning sense
// keeps the front faces in front, and a surface cut by the near plane shows its inside.
bool GLDrawTarget::farSideHidden(const std::array<double, 3>& centre, double radius) const {
    if (selecting_)
        return false;
    GLint mode[2] = {GL_LINE, GL_LINE};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    // Both the front and the back polygon mode must be filled.
    if (mode[0] != GL_FILL || mode[1] != GL_FILL)
        return false;
    GLdouble m[16], p[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    // The determinant of the model-view matrix's 3×3 part, which is stored column by column. A
    // positive value, 1 for the identity, means the matrix does not mirror.
    const double turning = m[0] * (m[5] * m[10] - m[9] * m[6]) -
                           m[4] * (m[1] * m[10] - m[9] * m[2]) + m[8] * (m[1] * m[6] - m[5] * m[2]);
    // A perspective's near plane lies at p[14] / (p[10] - 1) in front of the eye.
    if (turning <= 0 || p[11] != -1.0 || p[10] == 1.0)
        return false;
    // For glFrustum with near 1 and far 3, p[10] is -2 and p[14] is -3, which gives -3 / -3 = 1.
    // p[10] of 1 was excluded above because it would divide by zero.
    const double nearPlane = p[14] / (p[10] - 1.0);
    // The centre's z in eye space, from the matrix's third row. The eye looks along -z, so -eyeZ
    // is the distance in front of the eye.
    const double eyeZ = m[2] * centre[0] + m[6] * centre[1] + m[10] * centre[2] + m[14];
    // The whole sphere must lie past the near plane. For eyeZ -10, radius 2 and near 1: 8 > 1, so
    // the far side is hidden.
    return -eyeZ - radius > nearPlane;
}

template <typename Key, typename Draw>
void GLDrawTarget::drawFromList(std::map<Key, unsigned>& lists, const Key& key, Draw&& draw) {
    // Picking neither reads nor fills the maps.
    if (selecting_) {
        draw();
        return;
    }
    auto found = lists.find(key);
    if (found == lists.end()) {
        const GLuint list = glGenLists(1);
        // glGenLists gives 0 when it cannot allocate a list. The shape is then drawn directly and
        // nothing is stored, so the next call tries again.
        if (list == 0) {
            draw();
            return;
        }
        // GL_COMPILE only records the calls, so the glCallList below is what draws the shape on
        // its first use too.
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
    // A build that returns 0 leaves nothing drawn this time and is tried again on the next draw.
    if (slot.displayList == 0)
        slot.displayList = rkodBuildDisplayList(*slot.model, RKOD_SMOOTH);
    if (slot.displayList != 0)
        glCallList(slot.displayList);
}

void GLDrawTarget::drawMeshDirect(const rkodModel& model) {
    // The key is the model's address, so each model object gets its own list.
    drawFromList(meshLists_, &model, [&] { rkodDrawModel(model, RKOD_SMOOTH); });
}

void GLDrawTarget::sphere(double radius, int slices, int stacks) {
    // A GLU sphere is convex and faces outward; its corners lie on the radius.
    const BackFaceCulling culling(farSideHidden({0, 0, 0}, radius));
    // The culling guard stays on while the cached list is played back. The integer counts are
    // widened to doubles so they fit the array key.
    drawFromList(sphereLists_, {radius, double(slices), double(stacks)},
                 [&] { gluSphere(asQuadric(quadric_), radius, slices, stacks); });
}

void GLDrawTarget::partialDisk(double inner, double outer, int slices, int loops, double start,
                               double sweep) {
    // Disks are never culled, and all six parameters make the key.
    drawFromList(diskLists_, {inner, outer, double(slices), double(loops), start, sweep}, [&] {
        gluPartialDisk(asQuadric(quadric_), inner, outer, slices, loops, start, sweep);
    });
}

void GLDrawTarget::boxFace(BoxPrimitive kind, const std::array<double, 3>& normal,
                           const std::array<std::array<double, 3>, 4>& corners) {
    // With Lines, the four corners make two segments, 0–1 and 2–3, not a closed outline.
    glBegin(kind == BoxPrimitive::Quads ? GL_QUADS : GL_LINES);
    for (const auto& corner : corners) {
        glNormal3dv(normal.data());
        glVertex3dv(corner.data());
    }
    glEnd();
}

// Uses the matrices and viewport current at the call. The result is in window coordinates, and
// none comes back when gluProject fails.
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
    // The program's data folder is the source of the shapes' meshes, with the prompter passed
    // along.
    rkShape::setMeshSource(programDataFolder(), &prompter);
}
