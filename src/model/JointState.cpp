/*
 * Carries out the joint rules: limits either clamp a value or refuse it, a two-state joint snaps
 * to its nearer rest value, and each write reaches the frame buffer only when the frame lies
 * inside it. The two free functions turn a pick number into a drag or a release, and only the drag
 * marks the pose edited.
 */
#include "model/JointState.h"

#include "model/Timelines.h"
#include "motion/EditedFlags.h"

#include <cmath>

float JointLimits::clamped(float value) const {
    if (limited) {
        if (value > upper)
            return upper;
        if (value < lower)
            return lower;
    }
    return value;
}

float JointLimits::snapped(float value) const {
    if (!twoState)
        return value;
    // Distances in whole degrees, each truncated toward zero; a tie rests in the first state.
    const double da = std::fabs(std::trunc(static_cast<double>(stateA) - value));
    const double db = std::fabs(std::trunc(static_cast<double>(value) - stateB));
    return da > db ? stateB : stateA;
}

JointState::JointState() : frames(MaxFrames, 0.0f) {}

void JointState::set(float degrees, int frame) {
    // A NaN fails both limit comparisons in clamped and would be stored as it is, so it is dropped
    // here.
    if (std::isnan(degrees))
        return;
    value = limits.taken(degrees);
    if (isFrameInRange(frame))
        frames[static_cast<std::size_t>(frame)] = value;
}

bool JointState::drag(float dx, float dy, int frame) {
    const float candidate = dx + dy + value;
    if (std::isnan(candidate) || limits.beyond(candidate))
        return false;
    value = candidate;
    if (isFrameInRange(frame))
        frames[static_cast<std::size_t>(frame)] = candidate;
    return true;
}

void JointState::release() {
    value = limits.snapped(value);
}

void JointState::load(int frame) {
    if (isFrameInRange(frame))
        value = frames[static_cast<std::size_t>(frame)];
}

float JointState::at(int frame) const {
    return isFrameInRange(frame) ? frames[static_cast<std::size_t>(frame)] : 0.0f;
}

void dragPicked(int pickNumber, JointState* joint, float dx, float dy, int frame) {
    if (pickNumber <= 0)
        return;
    // A null joint (a module) has nothing to refuse, so it goes on to mark the pose; a drag of
    // zero never marks it.
    if (joint && !joint->drag(dx, dy, frame))
        return;
    if (dx != 0 || dy != 0)
        PoseEdited = 1;
}

void releasePicked(int pickNumber, JointState* joint) {
    if (pickNumber > 0 && joint)
        joint->release();
}
