#pragma once
// The Pose Control panel: the twenty joints with their angles at the current frame, the six
// body values, the symmetric copies and the pose's save. It holds no joint value of its own:
// the angles live in the joint registry, the body posture in the view.

#include "link/PoseCaptureOwner.h"
#include "view/PanelHosting.h"

#include <QDialog>
#include <array>
#include <map>
#include <memory>
#include <string>

class CPoseCaptureDlg;
class CTarvikView;
class Prompter;
class QLineEdit;
class QPushButton;
class QTableWidget;
class SettingsStore;

class rkPoseDialog : public QDialog, public HostedPanel, public PoseCaptureOwner {
    Q_OBJECT
public:
    // Reads the two display settings; the rows are made from the joint registry as it stands.
    rkPoseDialog(CTarvikView* view, SettingsStore& settings, Prompter& prompter);
    ~rkPoseDialog() override;

    void PlaceBesideView();
    void showPanel() override { show(); }
    void hidePanel() override { hide(); }
    void placeBesideView() override { PlaceBesideView(); }
    // Shows the values of the current frame and highlights the selected joint in the view.
    void RefreshValues();
    // The view's picking selected a joint.
    void SelectJointRow(const std::string& usbName);

    // Store one body value; the edits show it at the next refresh.
    void SetRoll(int value) { body_[Roll] = value; }
    void SetPitch(int value) { body_[Pitch] = value; }
    void SetYaw(int value) { body_[Yaw] = value; }
    void SetHeight(int value) { body_[Height] = value; }
    void SetX(int value) { body_[X] = value; }
    void SetZ(int value) { body_[Z] = value; }

    int GetRoll() const { return body_[Roll]; }
    int GetPitch() const { return body_[Pitch]; }
    int GetYaw() const { return body_[Yaw]; }
    int GetHeight() const { return body_[Height]; }
    int GetX() const { return body_[X]; }
    int GetZ() const { return body_[Z]; }

    void RedrawView() override;
    void EnablePoseCaptureButton() override;
    std::string GetRobotAddress() const override;

    // The buttons' commands.
    void OnReset();
    void OnFrontCopyFromLeft();  // front "=L"
    void OnFrontCopyFromRight(); // front "=R"
    void OnFrontSwap();
    void OnRearCopyFromLeft();
    void OnRearCopyFromRight();
    void OnRearSwap();
    void OnSave();
    void OnCloseButton();
    // Opens a new Pose Capture panel beside this one, deleting the one before.
    void OnPoseCapture();
    CPoseCaptureDlg* poseCaptureDialog() const { return poseCapture_.get(); }
    // One step of the spin button beside the value edit.
    void OnDeltaPosSpin(int delta);
    // Enter in one of the panel's edits.
    void OnEnterInEdit();
    void ToggleValueFormat();
    void ToggleCaptions();

    bool showValueFloat() const { return showValueFloat_ != 0; }
    bool showPartName() const { return showPartName_ != 0; }
    int currentRow() const { return currentRow_; }

    // Controls reached by the tests and the view.
    QTableWidget* jointList() const { return list_; }
    QLineEdit* valueEdit() const { return valueEdit_; }
    QLineEdit* bodyEdit(int index) const { return bodyEdits_[index]; }
    QPushButton* button(const QString& caption) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public slots:
    // Enter and Escape never close the panel.
    void accept() override {}
    void reject() override {}

private:
    enum BodyField { Roll, Pitch, Yaw, Height, X, Z, BodyFieldCount };

    void buildWindow();
    void fillRows();
    void setCaptions();
    void setColumnWidths();
    void writeBodyEdits();
    void setViewBody(const std::array<int, BodyFieldCount>& values);
    void renderView();
    void watchKeys(QWidget* widget);

    CTarvikView* view_;
    SettingsStore& settings_;
    Prompter& prompter_;

    int showValueFloat_ = 0;
    int showPartName_ = 1;
    std::map<int, std::string> rowNames_;
    int rowCount_ = 0;
    int currentRow_ = -1;
    std::array<int, BodyFieldCount> body_{};

    QTableWidget* list_ = nullptr;
    QLineEdit* valueEdit_ = nullptr;
    std::array<QLineEdit*, BodyFieldCount> bodyEdits_{};
    QPushButton* poseCaptureButton_ = nullptr;
    std::unique_ptr<CPoseCaptureDlg> poseCapture_;
};
