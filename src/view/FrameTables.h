#pragma once
// The built per-frame tables as whoever shows a frame reads them: the joints' buffers, the
// body postures and the camera path. The view makes frames current through it; the Motion
// Control panel and the movie read a frame's body from it, so none of them reaches the
// tables' globals directly.

#include "model/Timelines.h"

#include <array>
#include <optional>

class JointAccess;

class FrameTables {
public:
    using BodyTable = std::array<BodyFrame, MaxFrames>;
    using CameraTable = std::array<CameraFrame, MaxFrames>;

    // The tables outlive this; the program's are the program-wide ones.
    explicit FrameTables(JointAccess& joints, const BodyTable& body = BodyTimeline,
                         const CameraTable& camera = CameraTimeline)
        : joints_(joints), body_(body), camera_(camera) {}

    struct Frame {
        BodyFrame body;
        CameraFrame camera;
    };
    // CurrentFrame := frame and every joint takes its buffer entry of that frame; gives the
    // frame's body posture and camera-path entry for the caller to apply. A frame outside
    // the tables is never made current: nothing changes.
    std::optional<Frame> makeCurrent(int frame);
    // Every joint from its buffer, CurrentFrame left alone.
    void loadJoints(int frame);
    // Entry 0 for a frame outside the table.
    const BodyFrame& body(int frame) const;

private:
    JointAccess& joints_;
    const BodyTable& body_;
    const CameraTable& camera_;
};
