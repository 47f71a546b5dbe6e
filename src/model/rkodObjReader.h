#pragma once
// The reader of the mesh files: the accepted subset of the Wavefront OBJ text format
// (v, vn, vt, g, f in its three slash forms, mtllib and usemtl names, comments).

#include "model/rkodModel.h"

#include <memory>
#include <string>
#include <string_view>

class Prompter;

struct rkodReadResult {
    std::unique_ptr<rkodModel> model; // none when the text was refused
    std::string problem;              // why it was refused
    int line = 0;                     // where, counted from 1
};

// Reads a mesh from the file's bytes. `name` is kept in the model.
rkodReadResult rkodReadObj(std::string_view text, const std::string& name);

// Reads the mesh file `name` (relative, '\' or '/' between folders) below `folder`. A file
// that cannot be opened or is refused is reported through the prompter; none is returned.
std::unique_ptr<rkodModel> rkodLoadObjFile(const std::string& folder, const std::string& name,
                                           Prompter& prompter);
