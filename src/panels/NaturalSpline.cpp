#include "panels/NaturalSpline.h"

#include <algorithm>

namespace {

// The segment of t: the first inner knot above t ends it; past every inner knot, the last.
int segmentOf(int m, const double* x, double t) {
    for (int i = 1; i <= m - 1; ++i)
        if (t < x[i])
            return i - 1;
    return m - 1;
}

// The coefficients c_lowest .. c_m into work.c (c_0 too); c_k is half the second derivative at
// knot k. The elimination never depends on t, and the back substitution runs from the top, so
// every coefficient it reaches is the same whatever `lowest` is.
void solveCoefficients(int m, const double* x, const double* y, int lowest, SplineWork& w) {
    for (int i = 0; i <= m - 1; ++i)
        w.h[i] = x[i + 1] - x[i];
    w.c[0] = 0;
    w.c[m] = 0;
    // Two knots: a straight line, and no inner knot to solve for.
    if (m < 2)
        return;
    for (int i = 1; i <= m - 1; ++i) {
        w.diag[i] = 2 * (w.h[i - 1] + w.h[i]);
        w.alpha[i] = 3 * ((y[i + 1] - y[i]) / w.h[i] - (y[i] - y[i - 1]) / w.h[i - 1]);
    }
    w.mu[1] = w.h[1] / w.diag[1];
    w.z[1] = w.alpha[1] / w.diag[1];
    for (int i = 2; i <= m - 1; ++i) {
        const double q = w.diag[i] - w.h[i - 1] * w.mu[i - 1];
        w.z[i] = (w.alpha[i] - w.h[i - 1] * w.z[i - 1]) / q;
        if (i <= m - 2)
            w.mu[i] = w.h[i] / q;
    }
    w.c[m - 1] = w.z[m - 1];
    for (int i = m - 2; i >= std::max(lowest, 1); --i)
        w.c[i] = w.z[i] - w.mu[i] * w.c[i + 1];
}

double evaluate(int s, const double* x, const double* y, const SplineWork& w, double t) {
    const double h = w.h[s];
    const double b =
        (y[s + 1] - y[s]) / h - (w.c[s] + w.c[s] + w.c[s + 1]) * h * 0.3333333333333333;
    const double d = (w.c[s + 1] - w.c[s]) / (h * 3.0);
    const double u = t - x[s];
    return ((d * u + w.c[s]) * u + b) * u + y[s];
}

} // namespace

double SplineValue(int m, const double* x, const double* y, double t, SplineWork& work) {
    const int s = segmentOf(m, x, t);
    solveCoefficients(m, x, y, s, work);
    return evaluate(s, x, y, work, t);
}

NaturalSpline::NaturalSpline(int m, const double* x, const double* y)
    : m_(m), x_(x), y_(y), work_(std::make_unique<SplineWork>()) {
    solveCoefficients(m_, x_, y_, 1, *work_);
}

double NaturalSpline::value(double t) const {
    // The knots rise strictly, so the first inner knot above t is found by halving.
    const double* inner = std::upper_bound(x_ + 1, x_ + m_, t);
    const int s = static_cast<int>(inner - x_) - 1;
    return evaluate(s, x_, y_, *work_, t);
}
