#pragma once
// Comparisons of colours and vectors component by component, within the precision of floats.

#include "model/ShapeColors.h"
#include "model/rkodModel.h"

#include <gtest/gtest.h>

// Red, green and blue; the alpha is not looked at.
inline void expectColor(const rkColor& c, float r, float g, float b) {
    EXPECT_NEAR(c[0], r, 1e-6);
    EXPECT_NEAR(c[1], g, 1e-6);
    EXPECT_NEAR(c[2], b, 1e-6);
}

inline void expectVector(const rkodVector& v, float x, float y, float z) {
    EXPECT_NEAR(v[0], x, 1e-5);
    EXPECT_NEAR(v[1], y, 1e-5);
    EXPECT_NEAR(v[2], z, 1e-5);
}
