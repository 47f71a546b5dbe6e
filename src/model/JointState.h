#pragma once
// One joint's value, limits and per-frame buffer with the rules each operation applies. The
// robot model's joints and the tests' joints in memory both hold one, so the rules are
// written here only:
// - set (setMotor, setValue): clamps silently to the limits, then snaps a two-state joint;
// - drag (dragMotor): refuses a step that would leave the limits and never snaps;
// - release (releaseMotor): snaps, without rewriting the buffer;
// - load (loadFrame): takes the buffer entry as it is, with neither rule.

#include <vector>

struct JointLimits {
    bool limited = false;
    float lower = 0, upper = 0; // degrees, inclusive
    bool twoState = false;
    float stateA = 0, stateB = 0; // the two rest values; a tie rests in stateA

    bool beyond(float value) const { return limited && (value > upper || value < lower); }
    float clamped(float value) const;
    // The nearer rest value by whole-degree distances truncated toward zero; the value itself
    // for a joint that is not two-state.
    float snapped(float value) const;
    // The value a set leaves: clamped, then snapped.
    float taken(float value) const { return snapped(clamped(value)); }
};

struct JointState {
    JointState();

    JointLimits limits;
    float value = 0;           // the live value
    std::vector<float> frames; // one entry per frame, zero at first

    // Clamps, snaps, keeps the value and writes it at `frame` when that lies in the buffer.
    // A value that is not a number changes nothing.
    void set(float degrees, int frame);
    // Moves by dx + dy and writes `frame`; false, changing nothing, when the step would leave
    // the limits.
    bool drag(float dx, float dy, int frame);
    void release();
    void load(int frame);
    float at(int frame) const;
};

// dragMotor and releaseMotor for the joint a pick number names (null for a module or nothing).
// Numbers of 0 and below do nothing at all. A drag marks the pose edited unless the joint
// refused it; dragging a module marks it too, since that turns the body.
void dragPicked(int pickNumber, JointState* joint, float dx, float dy, int frame);
void releasePicked(int pickNumber, JointState* joint);
