/*
 * Computes the linear kernel's frames for one keyframe pair. The body posture comes from a running
 * sum of per-frame steps, and the posture is carried from pair to pair in carried_. Each joint is
 * a straight line, or for a two-state joint a hold followed by a jump.
 */
#include "panels/InterpolationKernel.h"

#include "panels/KeyframePoseWalk.h"

// How many body values a pose brought: 6, 4, or 0 (none, or not all that its header promised).
int LinearKernel::bodyValuesOf(const PoseFile& pose) const {
    const int expected = pose.expectedBodyCount(reading_);
    return expected > 0 && pose.bodyCount == expected ? expected : 0;
}

void LinearKernel::body(const KeyframePair& pair, BodySpan& span) {
    const int n = pair.steps;
    // Fills every frame with the carried posture first; this is what remains when either pose of
    // the pair brings no body values.
    span.frames.assign(static_cast<std::size_t>(n + 1), carried_);
    span.withXZ = true;
    const int aValues = bodyValuesOf(pair.earlier);
    const int bValues = bodyValuesOf(pair.later);
    span.fromPoses = aValues > 0 && bValues > 0;
    if (!span.fromPoses)
        return;

    BodyPosture running = carried_;
    for (int j = 0; j < aValues; ++j)
        running[j] = pair.earlier.body[j];
    float step[BodyValueCount] = {};
    // Entries the later pose does not bring keep a zero step and hold the earlier value, so a
    // four-value pose leaves x and z still.
    for (int j = 0; j < bValues; ++j)
        step[j] = (static_cast<float>(pair.later.body[j]) - static_cast<float>(running[j])) /
                  static_cast<float>(n);
    for (int t = 0; t <= n; ++t) {
        // Only the motion's last frame takes the pose's exact values; elsewhere the summed steps
        // may drift slightly from them.
        if (pair.last && t == n)
            for (int j = 0; j < bValues; ++j)
                running[j] = pair.later.body[j];
        span.frames[static_cast<std::size_t>(t)] = running;
        for (int j = 0; j < BodyValueCount; ++j)
            running[j] += step[j];
    }
    span.withXZ = bValues == BodyValueCount;
    carried_ = running;
}

void LinearKernel::joint(const KeyframePair& pair, float from, float to, bool twoState,
                         std::vector<float>& frames) {
    const int n = pair.steps;
    frames.resize(static_cast<std::size_t>(n + 1));
    if (twoState) {
        // For example, from 0 to 1 over 3 steps gives 0, 0, 0, 1.
        for (int t = 0; t < n; ++t)
            frames[static_cast<std::size_t>(t)] = from;
        frames[static_cast<std::size_t>(n)] = to;
        return;
    }
    // For example, from 0 to 10 over 4 steps gives d = 2.5 and frames 0, 2.5, 5, 7.5, 10.
    const float d = linearStep(from, to, n);
    float r = from;
    for (int t = 0; t <= n; ++t) {
        frames[static_cast<std::size_t>(t)] = r;
        r = r + d;
    }
    // Repeated addition can miss `to` slightly, so the motion's final frame is set to it exactly.
    if (pair.last)
        frames[static_cast<std::size_t>(n)] = to;
}
