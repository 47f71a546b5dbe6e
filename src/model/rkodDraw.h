#pragma once
// Drawing a mesh into the current OpenGL context, at once or compiled into a display list.

struct rkodModel;

enum rkodDrawMode : unsigned {
    RKOD_FLAT = 1,
    RKOD_SMOOTH = 2,
    RKOD_TEXTURE = 4,
    RKOD_COLOR = 8,
    RKOD_MATERIAL = 16,
};

void rkodDrawModel(const rkodModel& model, unsigned mode);
// Compiles (does not run) the drawing into a new list and returns its id; 0 when OpenGL
// gives no list.
unsigned rkodBuildDisplayList(const rkodModel& model, unsigned mode);
