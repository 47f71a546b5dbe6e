/*
 * Sends a mesh's triangles to OpenGL in immediate mode, group by group, after cutting the
 * requested mode down to what the mesh can supply; the same drawing can be compiled into a display
 * list.
 */
#include "model/rkodDraw.h"

#include "model/rkodModel.h"

#include <GL/gl.h>

namespace {

bool has(unsigned mode, unsigned bit) {
    return (mode & bit) != 0;
}

template <typename Array> bool indexIn(const Array& array, std::uint32_t index) {
    return index < array.size();
}

} // namespace

void rkodDrawModel(const rkodModel& model, unsigned mode) {
    // Flags whose data is missing are dropped, then smooth wins over flat and material over
    // colour: FLAT|SMOOTH on a mesh with vertex normals draws smooth only.
    if (has(mode, RKOD_FLAT) && model.facetnorms.empty())
        mode &= ~RKOD_FLAT;
    if (has(mode, RKOD_SMOOTH) && model.normals.empty())
        mode &= ~RKOD_SMOOTH;
    if (has(mode, RKOD_TEXTURE) && model.texcoords.empty())
        mode &= ~RKOD_TEXTURE;
    if (has(mode, RKOD_FLAT) && has(mode, RKOD_SMOOTH))
        mode &= ~RKOD_FLAT;
    if ((has(mode, RKOD_COLOR) || has(mode, RKOD_MATERIAL)) && model.materials.empty())
        mode &= ~(RKOD_COLOR | RKOD_MATERIAL);
    if (has(mode, RKOD_COLOR) && has(mode, RKOD_MATERIAL))
        mode &= ~RKOD_COLOR;

    // Colour mode turns colour tracking on and material mode turns it off; with neither, the
    // current GL state is left as it is.
    if (has(mode, RKOD_COLOR))
        glEnable(GL_COLOR_MATERIAL);
    else if (has(mode, RKOD_MATERIAL))
        glDisable(GL_COLOR_MATERIAL);

    for (const rkodGroup& group : model.groups) {
        // A group whose material index is past the list keeps whatever material is current.
        if (has(mode, RKOD_MATERIAL) && group.material < model.materials.size()) {
            const rkodMaterial& material = model.materials[group.material];
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material.ambient.data());
            glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material.diffuse.data());
            glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material.specular.data());
            glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material.shininess);
        }
        // One primitive type a run, so a compiled list is safe in selection mode.
        glBegin(GL_TRIANGLES);
        for (std::uint32_t index : group.triangles) {
            // Out-of-range triangle, normal, texture or vertex indices are skipped rather than
            // read.
            if (index >= model.triangles.size())
                continue;
            const rkodTriangle& triangle = model.triangles[index];
            if (has(mode, RKOD_FLAT) && indexIn(model.facetnorms, triangle.findex))
                glNormal3fv(model.facetnorms[triangle.findex].data());
            for (int corner = 0; corner < 3; ++corner) {
                if (has(mode, RKOD_SMOOTH) && indexIn(model.normals, triangle.nindices[corner]))
                    glNormal3fv(model.normals[triangle.nindices[corner]].data());
                if (has(mode, RKOD_TEXTURE) && indexIn(model.texcoords, triangle.tindices[corner]))
                    glTexCoord2fv(model.texcoords[triangle.tindices[corner]].data());
                if (indexIn(model.vertices, triangle.vindices[corner]))
                    glVertex3fv(model.vertices[triangle.vindices[corner]].data());
            }
        }
        glEnd();
    }
}

unsigned rkodBuildDisplayList(const rkodModel& model, unsigned mode) {
    const GLuint list = glGenLists(1);
    if (list == 0)
        return 0;
    // GL_COMPILE records the calls without running them; the caller draws later with the returned
    // id.
    glNewList(list, GL_COMPILE);
    rkodDrawModel(model, mode);
    glEndList();
    return list;
}
