#pragma once
// The Contents Control panel: the third modeless panel beside the view, where content is
// compiled, previewed, copied to a memory card and sent to the robot. Its logic lives in
// ContentsControl, its network side in RobotSession; this window shows the log and status
// texts and wires the buttons.

#include "content/ContentsControl.h"
#include "link/RobotSessionHost.h"
#include "view/ContentsPanelLink.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class ContentsOwner;
class Prompter;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class RobotSession;
class SettingsStore;
class SoundDevice;

class rkContentsDialog : public QDialog, public ContentsPanelLink, private RobotSessionHost {
    Q_OBJECT
public:
    // Reads the settings. `owner` may be null: the panel then stands alone; `sound` too: the
    // preview is then silent. The device outlives the panel.
    rkContentsDialog(std::unique_ptr<ContentsOwner> owner, SettingsStore& settings,
                     Prompter& prompter, SoundDevice* sound = nullptr);
    ~rkContentsDialog() override;

    ContentsControl& control() { return control_; }
    RobotSession& session() { return *session_; }

    void PlaceBesideView();
    // The main window that holds the view: placements keep clear of it where there is room.
    void setMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }

    // HostedPanel
    void showPanel() override;
    void hidePanel() override { hide(); }
    void bringToFront() override {
        raise();
        activateWindow();
    }
    void placeBesideView() override { PlaceBesideView(); }
    bool placeKeepsClear() const override;

    // ContentsPanelLink
    std::string GetIPAddress() override { return control_.GetIPAddress(); }
    void EnablePreviewMwcid(bool enabled) override;
    void LoadLedPreview() override;
    void PlayPreviewSound(int frame) override;
    void StopPreviewSound() override;
    void SetDroppedSound(const std::string& path) override;
    void SetDroppedLed(const std::string& path) override;
    void CopyMwcTextToClipboard() override;
    void ShowMidiDropTarget(bool led) override { control_.ShowMidiDropTarget(led); }

    // The buttons' commands.
    void OnMakeFilesButton();
    void OnMsCopyButton();
    void OnConnectButton();
    void OnSendFilesButton();
    void OnExecuteButton();
    void OnPropertyButton();
    void OnCloseButton();
    // A content ID chosen or typed with Enter in the preview chooser.
    void OnPreviewMwcid();

    // Controls reached by the tests.
    QPushButton* button(const QString& caption) const;
    QComboBox* previewChooser() const { return preview_; }
    QComboBox* commandList() const { return commands_; }
    QCheckBox* previewWithSoundAndLed() const { return soundAndLed_; }
    QPlainTextEdit* logBox() const { return log_; }
    QLabel* statusLine() const { return status_; }

public slots:
    // Enter and Escape never close the panel.
    void accept() override {}
    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // RobotSessionHost
    std::string robotAddressText() const override { return control_.GetIPAddress(); }
    UploadChoices uploadChoices() const override;
    void setLog(std::string text) override { control_.log().replace(std::move(text)); }
    void appendLog(const std::string& lines) override { control_.log().append(lines); }
    void setStatus(std::string text) override { control_.setStatus(std::move(text)); }
    void buttonsChanged() override;

    void buildWindow();
    void showLog();
    void refreshButtons();
    void fillPreviewChooser();
    // Makes a listed ID typed into the preview chooser its current item, without a preview.
    void followTypedId(const QString& typed);

    std::unique_ptr<ContentsOwner> owner_;
    Prompter& prompter_;
    ContentsControl control_;
    std::unique_ptr<RobotSession> session_;

    QComboBox* preview_ = nullptr;
    QCheckBox* soundAndLed_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QLabel* status_ = nullptr;
    QComboBox* commands_ = nullptr;
    QPushButton* connect_ = nullptr;
    QPushButton* execute_ = nullptr;
    QPushButton* makeFiles_ = nullptr;
    QPushButton* sendFiles_ = nullptr;
    QPushButton* msCopy_ = nullptr;
    QPointer<QWidget> mainWindow_;
};
