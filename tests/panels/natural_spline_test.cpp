#include "panels/NaturalSpline.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// The spline's value at t as first defined: the system solved again for this t.
double at(const std::vector<double>& x, const std::vector<double>& y, double t) {
    static SplineWork work;
    return SplineValue(static_cast<int>(x.size()) - 1, x.data(), y.data(), t, work);
}

struct Local {
    double value, slope, curvature; // p(x), p'(x), p''(x)
};

// The cubic through four samples of the spline at x + u (u in `offsets`), and its value and
// derivatives at x: exact, since the spline is one cubic on each side of a knot.
Local cubicAt(const std::vector<double>& x, const std::vector<double>& y, double knot,
              const std::array<double, 4>& offsets) {
    double a[4][5];
    for (int r = 0; r < 4; ++r) {
        const double u = offsets[static_cast<std::size_t>(r)];
        a[r][0] = 1;
        a[r][1] = u;
        a[r][2] = u * u;
        a[r][3] = u * u * u;
        a[r][4] = at(x, y, knot + u);
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        for (int c = 0; c < 5; ++c)
            std::swap(a[col][c], a[pivot][c]);
        for (int r = 0; r < 4; ++r) {
            if (r == col)
                continue;
            const double factor = a[r][col] / a[col][col];
            for (int c = col; c < 5; ++c)
                a[r][c] -= factor * a[col][c];
        }
    }
    const double c0 = a[0][4] / a[0][0], c1 = a[1][4] / a[1][1], c2 = a[2][4] / a[2][2];
    return {c0, c1, 2 * c2};
}

constexpr std::array<double, 4> LeftOfKnot{-1.0, -0.75, -0.5, -0.25};
constexpr std::array<double, 4> RightOfKnot{0.0, 0.25, 0.5, 0.75};

} // namespace

// Knots 0, 10, 0 at frames 0, 10, 20: c_1 = -0.15, so the first segment is 1.5 t - 0.005 t^3
// and the second, by symmetry, 10 - 0.15 u^2 + 0.005 u^3 with u = t - 10.
TEST(SplineValue, ThreeKnotsAtEveryFrame) {
    const std::vector<double> x{0, 10, 20}, y{0, 10, 0};
    const double rising[11] = {0, 1.495, 2.96, 4.365, 5.68, 6.875, 7.92, 8.785, 9.44, 9.855, 10};
    for (int t = 0; t <= 20; ++t) {
        const double expected = t <= 10 ? rising[t] : rising[20 - t];
        EXPECT_NEAR(at(x, y, t), expected, 1e-12) << "frame " << t;
    }
    EXPECT_EQ(at(x, y, 5), 6.875);
}

TEST(SplineValue, TwoKnotsAreTheStraightLine) {
    const std::vector<double> x{0, 4}, y{2, 10};
    for (int t = 0; t <= 4; ++t)
        EXPECT_DOUBLE_EQ(at(x, y, t), 2 + 2.0 * t) << "frame " << t;
}

// With one segment there is no inner knot: nothing of the work arrays beyond the segment
// lengths may be read, whatever they hold.
TEST(SplineValue, OneSegmentReadsNoUnfilledWork) {
    SplineWork work;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (auto* array : {&work.h, &work.diag, &work.alpha, &work.mu, &work.z, &work.c})
        array->fill(nan);
    const double x[] = {0, 11}, y[] = {-5, 17};
    for (int t = 0; t <= 11; ++t)
        EXPECT_DOUBLE_EQ(SplineValue(1, x, y, t, work), -5 + 2.0 * t) << "frame " << t;
}

// Intervals 3, 17 and 40 put the keyframes at frames 0, 4, 22 and 63.
TEST(SplineValue, UnevenKnotsJoinWithContinuousSlopeAndCurvature) {
    const std::vector<double> x{0, 4, 22, 63}, y{0, 30, -20, 10};
    for (const double knot : {4.0, 22.0}) {
        const Local left = cubicAt(x, y, knot, LeftOfKnot);
        const Local right = cubicAt(x, y, knot, RightOfKnot);
        EXPECT_NEAR(left.value, right.value, 1e-9) << knot;
        EXPECT_NEAR(left.slope, right.slope, 1e-9) << knot;
        EXPECT_NEAR(left.curvature, right.curvature, 1e-9) << knot;
    }
    EXPECT_NEAR(at(x, y, 4), 30, 1e-12);
    EXPECT_NEAR(at(x, y, 22), -20, 1e-12);
    // Natural ends: no curvature at the first and the last keyframe.
    EXPECT_NEAR(cubicAt(x, y, 0, RightOfKnot).curvature, 0, 1e-9);
    EXPECT_NEAR(cubicAt(x, y, 63, LeftOfKnot).curvature, 0, 1e-9);
}

// The coefficients solved once give every frame of a long, uneven motion exactly the value the
// system solved afresh for that frame gives.
TEST(NaturalSpline, SameBitsAsTheSolveForEveryFrame) {
    std::vector<double> x, y;
    double frame = 0;
    for (int k = 0; k < MaxKeyframes; ++k) {
        x.push_back(frame);
        y.push_back(static_cast<float>((k * 37 % 181) - 90) * 0.73f);
        frame += (k * 7 % 13) + 1;
    }
    const int m = static_cast<int>(x.size()) - 1;
    const NaturalSpline spline(m, x.data(), y.data());
    SplineWork work;
    int differing = 0;
    for (int t = 0; t < static_cast<int>(x.back()); ++t) {
        const double solved = SplineValue(m, x.data(), y.data(), t, work);
        if (std::bit_cast<std::uint64_t>(solved) != std::bit_cast<std::uint64_t>(spline.value(t)))
            ++differing;
    }
    EXPECT_EQ(differing, 0);
}
