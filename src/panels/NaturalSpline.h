#pragma once
// The natural cubic spline of the "Spline" build: knots x_0 < ... < x_m (keyframe frames) with
// values y_0 ... y_m (one joint's keyframe values), zero second derivative at both ends. All
// arithmetic in double precision.
//
// SplineValue solves the tridiagonal system afresh for the abscissa it evaluates, skipping the
// coefficients below the abscissa's segment. NaturalSpline solves it once and evaluates any
// number of abscissae with the same operations in the same order, so its values are the same,
// bit for bit.

#include "model/Timelines.h"

#include <array>
#include <memory>
#include <vector>

// Work arrays, one entry per knot, sized for the longest motion.
struct SplineWork {
    std::array<double, MaxKeyframes> h{}, diag{}, alpha{}, mu{}, z{}, c{};
};

// The spline through knots x[0..m], y[0..m] at t; m is the number of segments (1 or more).
// With m = 1 both coefficients are 0 and the result is the straight line.
double SplineValue(int m, const double* x, const double* y, double t, SplineWork& work);

class NaturalSpline {
public:
    // Knots as for SplineValue; the arrays must outlive the spline.
    NaturalSpline(int m, const double* x, const double* y);

    double value(double t) const;

private:
    int m_;
    const double* x_;
    const double* y_;
    std::unique_ptr<SplineWork> work_;
};
