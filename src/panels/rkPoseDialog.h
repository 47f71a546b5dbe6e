#pragma once
// The Pose Control panel: the twenty joints with their angles at the current frame, the six
// body values, the symmetric copies and the pose's save. It holds no joint value of its own.

#include <QDialog>
#include <string>

class CTarvikView;
class Prompter;
class SettingsStore;

class rkPoseDialog : public QDialog {
    Q_OBJECT
public:
    rkPoseDialog(CTarvikView* view, SettingsStore& settings, Prompter& prompter);
    ~rkPoseDialog() override;

    void PlaceBesideView();
    void RefreshValues();
    void SelectJointRow(const std::string& usbName);

    // Store one body value; the edits show it at the next refresh.
    void SetRoll(int value);
    void SetPitch(int value);
    void SetYaw(int value);
    void SetHeight(int value);
    void SetX(int value);
    void SetZ(int value);

    int GetRoll() const { return roll_; }
    int GetPitch() const { return pitch_; }
    int GetYaw() const { return yaw_; }
    int GetHeight() const { return height_; }
    int GetX() const { return x_; }
    int GetZ() const { return z_; }

    void RedrawView();
    void EnablePoseCaptureButton();
    std::string GetRobotAddress() const;

private:
    CTarvikView* view_;
    SettingsStore& settings_;
    Prompter& prompter_;

    int roll_ = 0, pitch_ = 0, yaw_ = 0, height_ = 0, x_ = 0, z_ = 0;
};
