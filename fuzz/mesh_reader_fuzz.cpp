// Feeds arbitrary bytes to the mesh reader, then fits and smooths what it accepts.
#include "model/rkodObjReader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rkodReadResult result =
        rkodReadObj(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.obj");
    if (!result.model)
        return 0;
    rkodModel& model = *result.model;
    // Only an accepted model goes through fitting, scaling and the two normal passes; a refused
    // input ends the run at once.
    rkodCenterAndFit(model);
    rkodScaleModel(model, 0.5f);
    rkodComputeFacetNormals(model);
    rkodVertexNormals(model, 60);
    // An index above numnormals, or a normal whose first component is not finite, aborts so that
    // the fuzzer keeps the input.
    for (const rkodTriangle& triangle : model.triangles)
        for (std::uint32_t index : triangle.nindices)
            if (index > model.numnormals || !std::isfinite(model.normals[index][0]))
                std::abort();
    return 0;
}
