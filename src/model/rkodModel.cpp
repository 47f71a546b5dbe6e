/*
 * Provides vector helpers and the mesh steps that follow loading: finding and adding groups and
 * materials, centring and fitting vertices into a box of size 2, scaling them, and computing facet
 * and smoothed vertex normals. Vertex and facet-normal arrays are addressed from 1 with entry 0
 * unused, and numvertices, numtriangles and the normal counts are expected to match the vectors.
 * rkodVertexNormals needs facet normals and computes them itself when the counts disagree.
 */
#include "model/rkodModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

void rkodCrossProduct(const rkodVector& u, const rkodVector& v, rkodVector& out) {
    // In double, so that huge coordinates do not overflow before the normalising.
    const double x = double(u[1]) * v[2] - double(u[2]) * v[1];
    const double y = double(u[2]) * v[0] - double(u[0]) * v[2];
    const double z = double(u[0]) * v[1] - double(u[1]) * v[0];
    const double largest = std::max({std::fabs(x), std::fabs(y), std::fabs(z)});
    // Only when a component exceeds float range is the vector divided by its largest component,
    // which keeps its direction for later normalising; components 1e39, 0, 0 become 1, 0, 0.
    const double shrink = largest > std::numeric_limits<float>::max() ? largest : 1.0;
    out = {float(x / shrink), float(y / shrink), float(z / shrink)};
}

void rkodNormalizeVector(rkodVector& v) {
    const double length =
        std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    // A zero, NaN or infinite length leaves the vector unchanged, so a degenerate triangle keeps a
    // zero normal.
    if (!(length > 0) || !std::isfinite(length))
        return;
    for (float& component : v)
        component = float(component / length);
}

float rkodDotProduct(const rkodVector& u, const rkodVector& v) {
    return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

float rkodFabs(float f) {
    return f < 0 ? -f : f;
}

float rkodMaxf(float a, float b) {
    return b > a ? b : a;
}

rkodGroup* rkodGroupList::find(const std::string& name) {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

// New groups go to the front, and the index maps the name to that element.
rkodGroup& rkodGroupList::addFront(const std::string& name) {
    groups_.push_front(rkodGroup{name, {}, 0});
    byName_.emplace(name, &groups_.front());
    return groups_.front();
}

void rkodGroupList::reindex() {
    byName_.clear();
    for (rkodGroup& group : groups_)
        byName_.emplace(group.name, &group);
}

rkodGroup* rkodFindGroup(rkodModel& model, const std::string& name) {
    return model.groups.find(name);
}

// Adding a name that exists returns the existing group and leaves numgroups alone.
rkodGroup& rkodAddGroup(rkodModel& model, const std::string& name) {
    if (rkodGroup* found = model.groups.find(name))
        return *found;
    ++model.numgroups;
    return model.groups.addFront(name);
}

std::uint32_t rkodFindMaterial(const rkodModel& model, const std::string& name) {
    for (std::size_t i = 0; i < model.materials.size(); ++i)
        if (model.materials[i].name == name)
            return std::uint32_t(i);
    // An unknown name gives 0, the same index as the first material.
    return 0;
}

float rkodCenterAndFit(rkodModel& model) {
    // Needs vertices 1..numvertices present; otherwise nothing changes and 0 is returned.
    if (model.numvertices == 0 || model.vertices.size() <= model.numvertices)
        return 0;
    rkodVector low = model.vertices[1];
    rkodVector high = model.vertices[1];
    for (std::uint32_t i = 1; i <= model.numvertices; ++i)
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], model.vertices[i][axis]);
            high[axis] = std::max(high[axis], model.vertices[i][axis]);
        }
    // The size rule is |max| + |min|, not max - min: the shape factors are set for it.
    double size[3];
    double centre[3];
    for (int axis = 0; axis < 3; ++axis) {
        size[axis] = std::fabs(double(high[axis])) + std::fabs(double(low[axis]));
        centre[axis] = (double(high[axis]) + double(low[axis])) * 0.5;
    }
    const double largest = std::max(std::max(size[0], size[1]), size[2]);
    if (!(largest > 0))
        return 0;
    // With x from -1 to 3 as the largest extent, the size is 4, the centre 1 and the scale 0.5, so
    // x=3 maps to (3-1)*0.5 = 1 and x=-1 maps to -1.
    const double scale = 2.0 / largest;
    for (std::uint32_t i = 1; i <= model.numvertices; ++i)
        for (int axis = 0; axis < 3; ++axis)
            model.vertices[i][axis] = float((model.vertices[i][axis] - centre[axis]) * scale);
    return float(scale);
}

void rkodScaleModel(rkodModel& model, float factor) {
    for (std::uint32_t i = 1; i <= model.numvertices && i < model.vertices.size(); ++i)
        for (float& component : model.vertices[i])
            component *= factor;
}

namespace {

bool vertexInRange(const rkodModel& model, std::uint32_t index) {
    return index >= 1 && index <= model.numvertices && index < model.vertices.size();
}

} // namespace

void rkodComputeFacetNormals(rkodModel& model) {
    // Facet normal k belongs to triangle k-1, and findex is set to match; triangles with a corner
    // outside the vertex range keep a zero normal.
    model.facetnorms.assign(std::size_t(model.numtriangles) + 1, rkodVector{0, 0, 0});
    model.numfacetnorms = model.numtriangles;
    for (std::uint32_t i = 0; i < model.numtriangles; ++i) {
        rkodTriangle& triangle = model.triangles[i];
        triangle.findex = i + 1;
        const auto& corners = triangle.vindices;
        if (!vertexInRange(model, corners[0]) || !vertexInRange(model, corners[1]) ||
            !vertexInRange(model, corners[2]))
            continue;
        const rkodVector& a = model.vertices[corners[0]];
        const rkodVector& b = model.vertices[corners[1]];
        const rkodVector& c = model.vertices[corners[2]];
        const rkodVector u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const rkodVector v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        rkodVector& normal = model.facetnorms[i + 1];
        rkodCrossProduct(u, v, normal);
        rkodNormalizeVector(normal);
    }
}

int rkodVertexNormals(rkodModel& model, float angle) {
    if (model.numfacetnorms != model.numtriangles || model.facetnorms.size() <= model.numtriangles)
        rkodComputeFacetNormals(model);
    // Facets are averaged when the cosine between them exceeds this; an angle of 60 gives 0.5.
    const float threshold = float(std::cos(angle * 3.1415927 / 180.0));

    // Each use of a vertex, newest triangle first: the first entry is the reference triangle.
    struct Use {
        std::uint32_t triangle;
        int corner;
        bool averaged;
    };
    // uses is indexed by vertex number; corners naming vertices outside 1..numvertices are left
    // out.
    std::vector<std::vector<Use>> uses(std::size_t(model.numvertices) + 1);
    for (std::uint32_t t = 0; t < model.numtriangles; ++t)
        for (int corner = 0; corner < 3; ++corner) {
            const std::uint32_t vertex = model.triangles[t].vindices[corner];
            if (vertex >= 1 && vertex <= model.numvertices)
                uses[vertex].push_back({t, corner, false});
        }

    std::vector<rkodVector> normals;
    normals.reserve(std::size_t(model.numtriangles) * 3 + 1);
    // Entry 0 is a placeholder so the new normal indices also start at 1.
    normals.push_back({0, 0, 0});
    int lonely = 0;
    for (std::uint32_t vertex = 1; vertex <= model.numvertices; ++vertex) {
        std::vector<Use>& list = uses[vertex];
        // A vertex that no triangle uses gets no normal and is counted in the return value.
        if (list.empty()) {
            ++lonely;
            continue;
        }
        std::reverse(list.begin(), list.end());
        const rkodVector& reference =
            model.facetnorms[model.triangles[list.front().triangle].findex];
        rkodVector sum{0, 0, 0};
        bool anyAveraged = false;
        for (Use& use : list) {
            const rkodVector& facet = model.facetnorms[model.triangles[use.triangle].findex];
            // For any angle above 0 the reference triangle passes against itself, so it joins the
            // average unless its facet normal is zero.
            use.averaged = rkodDotProduct(facet, reference) > threshold;
            if (use.averaged) {
                anyAveraged = true;
                for (int axis = 0; axis < 3; ++axis)
                    sum[axis] += facet[axis];
            }
        }
        std::uint32_t averagedIndex = 0;
        if (anyAveraged) {
            rkodNormalizeVector(sum);
            averagedIndex = std::uint32_t(normals.size());
            normals.push_back(sum);
        }
        for (const Use& use : list) {
            rkodTriangle& triangle = model.triangles[use.triangle];
            if (use.averaged) {
                triangle.nindices[use.corner] = averagedIndex;
            } else {
                triangle.nindices[use.corner] = std::uint32_t(normals.size());
                normals.push_back(model.facetnorms[triangle.findex]);
            }
        }
    }
    // numnormals leaves out the placeholder entry.
    model.numnormals = std::uint32_t(normals.size() - 1);
    model.normals = std::move(normals);
    model.normals.shrink_to_fit();
    return lonely;
}
