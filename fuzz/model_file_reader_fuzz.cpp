// Any bytes as a model description file: the reader refuses or accepts without fault, and an
// accepted file builds, draws and releases a whole robot.

#include "model/DrawTarget.h"
#include "model/ModelFileReader.h"
#include "model/rkCoordinate.h"
#include "model/rkPart.h"
#include "model/rkRobot.h"
#include "support/QuietPrompter.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Counts matrix pushes against pops and traps the moment pops outnumber pushes; every other
// drawing call does nothing, so only the nesting is checked.
class DepthCheckingTarget : public DrawTarget {
public:
    void pushMatrix() override { ++depth; }
    void popMatrix() override {
        if (--depth < 0)
            __builtin_trap();
    }
    void translate(double, double, double) override {}
    void rotate(double, double, double, double) override {}
    void pushName(unsigned) override {}
    void popName() override {}
    void loadName(unsigned) override {}
    void drawShape(rkShape&) override {}
    void drawBody(rkShape&) override {}
    int depth = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ModelFileReadResult read = readModelDescription(text);
    if (!read.description)
        return 0;
    // Both registries start empty, so that whatever is left in them after the robot is destroyed
    // can only come from this run.
    rkCoordinate::clearRegistries();
    rkPart::clearRegistry();
    QuietPrompter prompter;
    {
        rkRobot robot(prompter);
        robot.LoadFromText(text);
        // An accepted description must give the robot a tree and exactly 20 entries in usbMap.
        if (!robot.hasTree() || rkCoordinate::usbMap.size() != 20)
            __builtin_trap();
        DepthCheckingTarget target;
        robot.ApplyPlacement(target, 1);
        // The placement must pop every matrix it pushed, ending back at depth zero.
        if (target.depth != 0)
            __builtin_trap();
    }
    // Once the robot is gone, pickMap and partMap must both be empty again.
    if (!rkCoordinate::pickMap.empty() || !rkPart::partMap.empty())
        __builtin_trap();
    return 0;
}
