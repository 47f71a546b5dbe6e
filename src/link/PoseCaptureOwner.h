#pragma once
// What the Pose Capture panel needs of the panel that opened it (the Pose Control panel).

#include <string>

class PoseCaptureOwner {
public:
    virtual ~PoseCaptureOwner() = default;
    // The robot's address, from the Contents Control panel through the view.
    virtual std::string GetRobotAddress() const = 0;
    // Shows the pose after a capture, whole or cut short: the joint values and the 3-D view.
    virtual void RedrawView() = 0;
    // The Pose Capture panel closed: another may be opened.
    virtual void EnablePoseCaptureButton() = 0;
};
