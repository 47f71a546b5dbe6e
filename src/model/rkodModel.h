#pragma once
// One surface mesh of the robot model, read from a mesh file, and the arithmetic done on it
// once at start-up: fitting into the unit box, scaling, facet and smoothed vertex normals.
// Vertex, normal, texture and facet-normal arrays are indexed from 1 (entry 0 is unused), as
// the file's indices are; triangles and group lists are indexed from 0.

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

using rkodVector = std::array<float, 3>;

// An index the face form did not give.
inline constexpr std::uint32_t rkodUnset = 0;

struct rkodTriangle {
    std::array<std::uint32_t, 3> vindices{rkodUnset, rkodUnset, rkodUnset};
    std::array<std::uint32_t, 3> nindices{rkodUnset, rkodUnset, rkodUnset};
    std::array<std::uint32_t, 3> tindices{rkodUnset, rkodUnset, rkodUnset};
    std::uint32_t findex = rkodUnset;
};

struct rkodGroup {
    std::string name;
    std::vector<std::uint32_t> triangles;
    std::uint32_t material = 0;
};

// The groups, newest first as drawing walks them, indexed by name so that a file of many
// groups reads in linear time.
class rkodGroupList {
public:
    rkodGroupList() = default;
    rkodGroupList(const rkodGroupList& other) : groups_(other.groups_) { reindex(); }
    rkodGroupList(rkodGroupList&&) = default;
    rkodGroupList& operator=(const rkodGroupList& other) {
        if (this != &other) {
            groups_ = other.groups_;
            reindex();
        }
        return *this;
    }
    rkodGroupList& operator=(rkodGroupList&&) = default;

    rkodGroup* find(const std::string& name);
    // Puts a new group at the front; the name must not be in the list yet.
    rkodGroup& addFront(const std::string& name);

    auto begin() { return groups_.begin(); }
    auto end() { return groups_.end(); }
    auto begin() const { return groups_.begin(); }
    auto end() const { return groups_.end(); }
    rkodGroup& front() { return groups_.front(); }
    const rkodGroup& front() const { return groups_.front(); }

private:
    void reindex();

    // A list's elements stay where they are, so the index may point at them.
    std::list<rkodGroup> groups_;
    std::unordered_map<std::string, rkodGroup*> byName_;
};

struct rkodMaterial {
    std::string name;
    std::array<float, 4> diffuse{};
    std::array<float, 4> ambient{};
    std::array<float, 4> specular{};
    std::array<float, 4> emissive{};
    float shininess = 0;
};

struct rkodModel {
    std::string name;
    std::string mtllibname;
    std::uint32_t numvertices = 0;
    std::vector<rkodVector> vertices; // numvertices + 1
    std::uint32_t numnormals = 0;
    std::vector<rkodVector> normals; // numnormals + 1, or empty
    std::uint32_t numtexcoords = 0;
    std::vector<std::array<float, 2>> texcoords; // numtexcoords + 1, or empty
    std::uint32_t numfacetnorms = 0;
    std::vector<rkodVector> facetnorms; // numfacetnorms + 1, or empty
    std::uint32_t numtriangles = 0;
    std::vector<rkodTriangle> triangles;
    std::uint32_t nummaterials = 0;
    std::vector<rkodMaterial> materials;
    std::uint32_t numgroups = 0;
    rkodGroupList groups; // newest first
};

void rkodCrossProduct(const rkodVector& u, const rkodVector& v, rkodVector& out);
// A zero vector is left as it is, so a degenerate triangle never yields a not-a-number.
void rkodNormalizeVector(rkodVector& v);
float rkodDotProduct(const rkodVector& u, const rkodVector& v);
float rkodFabs(float f);
float rkodMaxf(float a, float b);

rkodGroup* rkodFindGroup(rkodModel& model, const std::string& name);
rkodGroup& rkodAddGroup(rkodModel& model, const std::string& name);
std::uint32_t rkodFindMaterial(const rkodModel& model, const std::string& name);

// Centres the mesh and scales it so that its largest size, taken as |max| + |min| per axis,
// becomes 2. Returns the scale; 0 and no change for a mesh without any size.
float rkodCenterAndFit(rkodModel& model);
void rkodScaleModel(rkodModel& model, float factor);
void rkodComputeFacetNormals(rkodModel& model);
// Per-corner normals smoothed over the triangles within `angle` degrees of each vertex's
// reference triangle. Returns how many vertices no triangle uses.
int rkodVertexNormals(rkodModel& model, float angle);
