#pragma once
// The Pose Control panel: the twenty joints with their angles at the current frame, the six
// body values, the symmetric copies and the pose's save. It holds no joint value of its own:
// the angles live in the joint registry, the body posture in the view.

#include "link/PoseCaptureOwner.h"
#include "model/BodyPosture.h"
#include "model/RegistryJoints.h"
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
    void showPanel() override;
    void hidePanel() override { hide(); }
    void bringToFront() override {
        raise();
        activateWindow();
    }
    void placeBesideView() override { PlaceBesideView(); }
    bool placeKeepsClear() const override;
    // Shows the values of the current frame and highlights the selected joint in the view.
    void RefreshValues();
    // The view's picking selected a joint.
    void SelectJointRow(const std::string& usbName);

    // Store one body value; the edits show it at the next refresh.
    void SetRoll(int value) { SetBodyValue(BodyRoll, value); }
    void SetPitch(int value) { SetBodyValue(BodyPitch, value); }
    void SetYaw(int value) { SetBodyValue(BodyYaw, value); }
    void SetHeight(int value) { SetBodyValue(BodyHeight, value); }
    void SetX(int value) { SetBodyValue(BodyX, value); }
    void SetZ(int value) { SetBodyValue(BodyZ, value); }
    void SetBodyValue(BodyValue which, int value) { body_[which] = value; }
    // The six setters in order for the first `count` values.
    void SetBody(const BodyFrame& body, int count = BodyValueCount);
    // A frame was made current: its body is kept at once, and the panel shows it with the
    // joints' values when the event loop next runs, unless a refresh has done so before.
    // Nothing is drawn.
    void FollowFrame(const BodyFrame& body);

    int GetRoll() const { return body_.roll; }
    int GetPitch() const { return body_.pitch; }
    int GetYaw() const { return body_.yaw; }
    int GetHeight() const { return body_.height; }
    int GetX() const { return body_.x; }
    int GetZ() const { return body_.z; }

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
    struct ColumnWidths {
        int name = 0, value = 0;
    };
    // The joint list's two layouts, whole degrees or six decimals, in the list's font.
    ColumnWidths columnWidths(bool decimals) const;

    void buildWindow();
    void fillRows();
    void setCaptions();
    void setColumnWidths();
    std::string rowJoint(int row) const;
    void writeBodyEdits();
    bool hasJoint(const std::string& name) const;
    // The current row's value, every row's value and the body, as they are; no drawing.
    void showValues();
    // The value column of every row from the joints as they are.
    void showJointValues();
    void setViewBody(const BodyFrame& values);
    void renderView();
    void watchKeys(QWidget* widget);

    CTarvikView* view_;
    SettingsStore& settings_;
    Prompter& prompter_;
    RegistryJoints joints_;

    int showValueFloat_ = 0;
    int showPartName_ = 1;
    std::map<int, std::string> rowNames_;
    int rowCount_ = 0;
    int currentRow_ = -1;
    BodyFrame body_;
    // A frame was made current since the values were last shown.
    bool valuesBehind_ = false;

    QTableWidget* list_ = nullptr;
    QLineEdit* valueEdit_ = nullptr;
    std::array<QLineEdit*, BodyValueCount> bodyEdits_{};
    QPushButton* poseCaptureButton_ = nullptr;
    std::unique_ptr<CPoseCaptureDlg> poseCapture_;
};
