/*
 * Each matrix call is logged through the inherited recorder and multiplied onto the top of a
 * matrix stack, while name calls update a separate name stack. drawShape and drawBody take copies
 * of the top matrix and of the current names into `shapes`, so a test can pass a model point
 * through `apply` with that copy. A pop at the base level is counted instead of done.
 */
#pragma once
// A drawing surface that records the walk's calls and follows the model-view matrix as the
// fixed-function pipeline does (each call multiplies onto the right), so a test can place a
// model point and read where it lands.

#include "model/DrawTarget.h"
#include "support/CallRecorder.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

class rkShape;

class RecordingDrawTarget : public DrawTarget, public CallRecorder {
public:
    using Matrix = std::array<double, 16>; // column-major, as OpenGL keeps it

    // `body` is true for drawBody and false for drawShape; `matrix` and `names` are copies taken
    // at the call.
    struct ShapeDraw {
        const rkShape* shape;
        bool body;
        Matrix matrix;
        std::vector<unsigned> names;
    };

    // The base identity keeps the stack from ever being empty, so current() and back() are always
    // valid.
    RecordingDrawTarget() { stack_.push_back(identity()); }

    void pushMatrix() override {
        calls.push_back("push");
        stack_.push_back(stack_.back());
    }
    void popMatrix() override {
        calls.push_back("pop");
        // The base identity is kept; each extra pop is counted in unbalancedPops, so a test can
        // see that more pops than pushes were made.
        if (stack_.size() > 1)
            stack_.pop_back();
        else
            ++unbalancedPops;
    }
    void translate(double x, double y, double z) override {
        recordTranslate(x, y, z);
        // The offset goes into elements 12 to 14, the last column in column-major order.
        Matrix t = identity();
        t[12] = x;
        t[13] = y;
        t[14] = z;
        // Multiplying on the right makes the newest transform act first on model points:
        // translate(1,0,0) then rotate(90,0,0,1) sends (1,0,0) to (1,1,0).
        stack_.back() = multiply(stack_.back(), t);
    }
    void rotate(double degrees, double x, double y, double z) override {
        recordRotate(degrees, x, y, z);
        stack_.back() = multiply(stack_.back(), rotation(degrees, x, y, z));
    }
    void pushName(unsigned name) override {
        calls.push_back("pushName " + std::to_string(name));
        names_.push_back(name);
    }
    void popName() override {
        calls.push_back("popName");
        // On an empty name stack the call is only logged.
        if (!names_.empty())
            names_.pop_back();
    }
    void loadName(unsigned name) override {
        calls.push_back("loadName " + std::to_string(name));
        // Replaces the top name; on an empty stack the call is only logged.
        if (!names_.empty())
            names_.back() = name;
    }
    void drawShape(rkShape& shape) override {
        calls.push_back("shape");
        shapes.push_back({&shape, false, stack_.back(), names_});
    }
    void drawBody(rkShape& shape) override {
        calls.push_back("body");
        shapes.push_back({&shape, true, stack_.back(), names_});
    }

    const Matrix& current() const { return stack_.back(); }
    std::size_t depth() const { return stack_.size(); }

    static std::array<double, 3> apply(const Matrix& m, std::array<double, 3> p) {
        // Treats the point as having w = 1 and reads row r of column c at c*4+r; the bottom row is
        // not used and there is no perspective divide.
        return {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12],
                m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
                m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]};
    }

    std::vector<ShapeDraw> shapes;
    int unbalancedPops = 0;

private:
    static Matrix identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

    static Matrix multiply(const Matrix& a, const Matrix& b) {
        Matrix r{};
        // Computes a*b with element (row, col) at col*4+row, so the result applies b first and
        // then a.
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                for (int k = 0; k < 4; ++k)
                    r[col * 4 + row] += a[k * 4 + row] * b[col * 4 + k];
        return r;
    }

    // As glRotate: the axis is normalised first.
    static Matrix rotation(double degrees, double x, double y, double z) {
        const double length = std::sqrt(x * x + y * y + z * z);
        // A zero axis gives the identity rather than a division by zero.
        if (length == 0)
            return identity();
        x /= length;
        y /= length;
        z /= length;
        const double a = degrees * std::numbers::pi / 180.0;
        const double c = std::cos(a), s = std::sin(a), t = 1 - c;
        // Listed column by column. For 90 degrees about (0,0,1), c is 0 and s is 1, so the first
        // column is (0,1,0,0): the x axis turns onto y.
        return {t * x * x + c,
                t * x * y + s * z,
                t * x * z - s * y,
                0,
                t * x * y - s * z,
                t * y * y + c,
                t * y * z + s * x,
                0,
                t * x * z + s * y,
                t * y * z - s * x,
                t * z * z + c,
                0,
                0,
                0,
                0,
                1};
    }

    std::vector<Matrix> stack_;
    std::vector<unsigned> names_;
};
