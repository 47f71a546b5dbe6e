#pragma once
// The second part of a frame build: the values of the frames between two keyframes. A build
// walks the pairs (KeyframePoseWalk), asks its kernel for the body posture and for each joint
// of the pair, and writes what the kernel gives into the tables (FrameTableWriter). The linear
// kernel is the "Linear" build's; another kernel (the spline's) plugs in beside it.

#include "model/BodyPosture.h"
#include "motion/PoseFile.h"

#include <vector>

struct KeyframePair;

// The body posture of frames f to f+n of one pair, reals before the table's truncation.
struct BodySpan {
    std::vector<BodyPosture> frames;
    bool withXZ = true; // false: the frames' x and z entries are left as they are
    // false: a pose of the pair brought no body values and the frames hold the carried ones
    bool fromPoses = true;
};

class InterpolationKernel {
public:
    virtual ~InterpolationKernel() = default;
    // A build begins.
    virtual void start() = 0;
    // The body posture of the pair's frames, into `span` (n + 1 frames).
    virtual void body(const KeyframePair& pair, BodySpan& span) = 0;
    // One joint of the pair from `from`, the value the earlier pose left at the first frame,
    // to `to`, the later pose's value: n + 1 values into `frames`.
    virtual void joint(const KeyframePair& pair, float from, float to, bool twoState,
                       std::vector<float>& frames) = 0;
};

// A joint's step per frame: single precision, the difference divided by the frame steps.
inline float linearStep(float from, float to, int steps) {
    return (to - from) / static_cast<float>(steps);
}

// Straight lines between the keyframes. Values between keyframes come from repeated addition
// of the step, not from multiplication: joints in single precision, the body in double
// precision from single-precision steps. A pair without a header on either pose holds the body
// values carried from the pair before. The ears hold their start value and jump at the end.
// The motion's last frame takes the last pose's own values.
class LinearKernel : public InterpolationKernel {
public:
    // `reading` is how the walk read the poses: it says how many body values a header promises.
    explicit LinearKernel(const PoseReadOptions& reading = FrameBuildPoseReading)
        : reading_(reading) {}

    void start() override { carried_ = {}; }
    void body(const KeyframePair& pair, BodySpan& span) override;
    void joint(const KeyframePair& pair, float from, float to, bool twoState,
               std::vector<float>& frames) override;

private:
    int bodyValuesOf(const PoseFile& pose) const;

    PoseReadOptions reading_;
    BodyPosture carried_;
};
