/*
 * Loads CG models 1 to 22, each into its own shape, from the shipped data folder with a recording
 * prompter. Every non-empty main and dark mesh slot must have loaded, with more than 20 triangles,
 * finite vertex normals and no zero facet normal past the unused entry 0. The back lamps must have
 * loaded too, the count must match, and nothing may be reported.
 */
#include "model/rkShape.h"

#include "support/RecordingPrompter.h"

#include <gtest/gtest.h>

#include <cmath>

// Every mesh the robot uses is shipped, loads without a message and gives finite normals.
TEST(MeshData, EveryShippedMeshLoadsCleanly) {
    RecordingPrompter prompter;
    rkShape::setMeshSource(TARVIK_DATA_DIR, &prompter);
    std::vector<std::unique_ptr<rkShape>> shapes;
    int meshes = 0;
    for (int id = 1; id <= 22; ++id) {
        shapes.push_back(std::make_unique<rkShape>());
        shapes.back()->setCGModel(id);
        for (const rkMeshSlot* slot : {&shapes.back()->mainMesh(), &shapes.back()->darkMesh()}) {
            if (slot->fileName.empty())
                continue;
            ASSERT_TRUE(slot->model) << slot->fileName;
            ++meshes;
            const rkodModel& model = *slot->model;
            EXPECT_GT(model.numtriangles, 20u) << slot->fileName;
            for (const rkodVector& n : model.normals)
                for (float c : n)
                    ASSERT_TRUE(std::isfinite(c)) << slot->fileName;
            for (const rkodVector& f : model.facetnorms)
                EXPECT_FALSE(f[0] == 0 && f[1] == 0 && f[2] == 0 && &f != &model.facetnorms[0])
                    << slot->fileName << " has a degenerate triangle";
        }
    }
    for (const rkMeshSlot& lamp : rkShape::backLamps())
        EXPECT_TRUE(lamp.model) << lamp.fileName;
    EXPECT_EQ(meshes, 27); // ids 1 to 22 with their repeats; the back lamps apart
    // gtest evaluates the streamed message only when the expectation fails, so entries[0] is read
    // only when at least one entry exists.
    EXPECT_TRUE(prompter.entries.empty()) << prompter.entries[0].text;
    // Clears the mesh source before the local prompter goes out of scope.
    rkShape::setMeshSource("", nullptr);
}
