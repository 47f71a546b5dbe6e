#pragma once
// The Motion Control panel: it owns the motion being edited (a keyframe list of pose files and
// in-between frame counts), builds its frames, and carries the frame slider, the keyframe bar
// and the play buttons. The document fills and reads the list; the view drives the frame
// display and playback through it.

#include "model/RegistryJoints.h"
#include "motion/PoseSource.h"
#include "panels/KeyframeList.h"
#include "panels/MotionChecks.h"
#include "panels/MotionPanelSettings.h"
#include "panels/MotionTransport.h"
#include "view/FrameTables.h"
#include "view/PanelHosting.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CTarvikView;
class ContentsPanelLink;
class PictureButton;
class QAbstractButton;
class Prompter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRect;
class QSlider;
class QTableWidget;
class SettingsStore;
class rkKeyframeBar;
struct PoseFile;

class rkMotionDialog : public QDialog, public HostedPanel {
    Q_OBJECT
public:
    // Reads the panel's settings. The view may be null (tests drive the panel alone).
    rkMotionDialog(CTarvikView* view, SettingsStore& settings, Prompter& prompter);
    ~rkMotionDialog() override;

    // --- The document's list operations ---
    void OnDeleteAll();
    void AppendPose(const std::string& path);
    void SetLastInterval(int interval);
    // The linear build; false when a pose file could not be opened (the build stopped there).
    bool RebuildFrames();

    // --- Read access for the document's writers and the exports ---
    int GetKeyframeCount() const { return list_.count(); }
    std::string GetPosePath(int keyframe) const;
    int GetInterval(int keyframe) const;
    std::string GetMotionRoot() const { return kept_.motionRoot(); }
    // The box's live state, not the value kept in the settings.
    bool IsUseMotionRootChecked() const;
    const KeyframeList& keyframes() const { return list_; }
    // Where the builds and Add Pose read the pose files; outlives the panel.
    void setPoseSource(PoseSource& poses) { poses_ = &poses; }

    // --- Read by the view's playback ---
    int GetFrameDuration() const { return frameDuration_; }
    bool IsLoopChecked() const;
    int GetLastFrameIndex() const { return list_.lastFrameIndex(); }

    // --- Frame display ---
    void ShowKeyframeOfFrame(int frame);
    // The file name of the pose of the keyframe that lies at the frame; empty between keyframes.
    std::string poseFileNameAt(int frame) const;
    void SetFrameCount(int lastFrameIndex);
    void SetFrameCountQuiet(int lastFrameIndex);
    // Makes the frame current and draws it.
    void ShowFrame(int frame);
    // As a step shows a frame: drawn, with the slider, the bar and the keyframe row following.
    void GoToFrame(int frame);
    void OnLinear();
    void OnSpline();

    // --- Speed change, keyframe making and the checks ---
    void OnChangeSpeed();
    void OnMakeKeyframe();
    void OnCheck();
    bool CheckEars();
    int CheckSpeed(float step, const std::string& name, int pair);

    // --- Playback controls, also reached from the view's lower tool bar ---
    void OnPlay();
    void OnPause();
    void OnStop();
    void OnRewind();
    void OnFastForward();
    void OnFrameBack();
    void OnFrameForward();
    void OnPlayFinished();
    void ResetPlayButtons();
    void SetPlayingButtons();
    void DisablePlayButtons();
    bool fastForwardRunning() const { return transport_.fastForwardRunning(); }
    bool rewindRunning() const { return transport_.rewindRunning(); }
    bool playFinished() const { return transport_.playFinished(); }

    void PlaceBesideView();
    // The offer to save an edited pose before an action shows another frame in its place;
    // false when the user's Yes saved nothing, and the action stops. The edit's mark is let go
    // as the action goes on.
    bool AskSaveEditedPose();

    // What the view's hosting asks of the panel.
    void showPanel() override;
    void hidePanel() override { hide(); }
    void bringToFront() override {
        raise();
        activateWindow();
    }
    void placeBesideView() override { PlaceBesideView(); }
    bool placeKeepsClear() const override;
    void UpdateCounters();
    void UpdateRootLabel();

    // --- The panel's buttons ---
    void OnAddPose();
    void OnInsertPose();
    void OnDeletePose();
    // The button; the document's loads empty the list through OnDeleteAll without the offer.
    void OnDeleteAllPressed();
    void OnCopy();
    void OnPaste();
    void OnClickKeyframeList();
    void OnKillFocusKeyframeList();
    // Enter in the interval edit.
    void OnIntervalEnter();
    void OnDeltaPosInterval(int delta);
    void OnHScroll();
    void OnSetMotionRoot();
    void OnUseMotionRoot();
    void OnLoop();
    void OnSave();
    void OnCloseButton();

    // Asks for the interval of a new keyframe: the number and whether it becomes the default,
    // or nothing when cancelled. The panel's own asks through the interval dialog.
    using IntervalAsker = std::function<std::optional<std::pair<int, bool>>(int, bool)>;
    void setIntervalAsker(IntervalAsker asker) { intervalAsker_ = std::move(asker); }
    // Asks for a number under a label (Change Speed's factor), or nothing when cancelled. The
    // panel's own asks through the input dialog.
    using NumberAsker = std::function<std::optional<int>(const std::string& label, int value)>;
    void setNumberAsker(NumberAsker asker) { numberAsker_ = std::move(asker); }
    // Saves the current pose to a path, nonzero when written. The panel's own saves through
    // the view's SavePseFile.
    using PoseSaver = std::function<int(const std::string& path)>;
    void setPoseSaver(PoseSaver saver) { poseSaver_ = std::move(saver); }

    // Controls reached by the tests, the screenshot and the view.
    QTableWidget* keyframeList() const { return table_; }
    QLineEdit* intervalEdit() const { return intervalEdit_; }
    QSlider* frameSlider() const { return slider_; }
    rkKeyframeBar* keyframeBar() const { return bar_; }
    QLabel* frameCounter() const { return frameCounter_; }
    QLabel* msecCounter() const { return msecCounter_; }
    QLabel* methodLabel() const { return methodLabel_; }
    QLabel* rootLabel() const { return rootLabel_; }
    QCheckBox* loopBox() const { return loopBox_; }
    QCheckBox* useMotionRootBox() const { return useRootBox_; }
    // A push button by caption, or a play button by its picture caption ("PLAY", "+"...).
    QAbstractButton* button(const QString& caption) const;

signals:
    // A frame was made current and drawn through the panel.
    void frameShown(int frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public slots:
    // Neither Enter nor Escape closes the panel.
    void accept() override {}
    void reject() override {}

private:
    void buildWindow();
    QWidget* buildListArea();
    QWidget* buildToolArea();
    QWidget* buildIntervalEdit();
    QWidget* buildTimelineArea();

    // Rows of the list control.
    void appendRow(int keyframe);
    void insertRow(int row, int keyframe);
    void rewriteRows();
    void rewriteFrames(int fromRow);
    std::vector<int> selectedRows() const;
    int lastSelectedRow() const;
    void setIntervalEditText(const std::string& text);
    // The keyframe the interval edit, its arrows and the row commands act on: the one selected,
    // its row the one highlighted and its interval in the edit. The highlight follows every
    // frame made current, and so does the selection; a command that changes the list keeps
    // the keyframe it changed, though its build leaves frame 0 current.
    void selectKeyframe(int keyframe);
    // After a build: that keyframe when it is still in the list, else the slider's frame's.
    void keepSelectedKeyframe(int keyframe);
    // The keyframe's interval as its row shows it after a change.
    void showIntervalTaken(int keyframe);
    void showRefusal(ListRefusal refusal);
    void setRowCommands(const RowCommands& commands);

    // Add Pose and Insert Pose: the interval dialog (refused with its message when the motion
    // has no room for that many frames), then the pose file.
    bool askInterval(int& value, bool& setAsDefault);
    // The same offer for a command that may still be cancelled or refused after it: the edit
    // keeps its mark until the command replaces it (editedPoseReplaced).
    bool offerToSaveEditedPose();
    std::string choosePoseFile(const char* filter);
    bool readPoseIntoCurrentFrame(const std::string& path, bool firstKeyframe);

    // What both builds do before and after their walk.
    void setBarSegments();
    // `keyframe` is the one selected before the build.
    void finishBuild(int lastFrameIndex, const char* method, bool opensMakeKeyframe, int keyframe);
    std::optional<int> askNumber(const std::string& label, int value);

    // Exactly these rows selected, the last of them focused.
    void selectRows(const std::vector<int>& rows);
    // Fast forward and rewind: the pressed button's pictures, then the step timer.
    void startStepping(PictureButton& button, const char* up, const char* down,
                       const char* disabled, bool forward);
    void setStandardPictures();
    void applyPlayButtons(PlayButtonsPreset preset);
    bool stopTimer();
    // A motion emptied, replaced or rebuilt is not played on: its playback or stepping ends
    // first, so the buttons the build resets never offer Play while the old loop still runs.
    void stopPlaying();

    // The view's side; each does nothing without a view.
    void viewSetFrame(int frame);
    void viewSetFrameCount(int lastFrameIndex);
    void viewSetBody(const BodyFrame& body);
    void viewRenderScene();
    void viewPlayFrom(int frame);
    void viewStopMotion();
    void viewPauseMotion();
    void viewSetPlayButtons(PlayButtonsPreset preset);
    void viewClosed();
    void viewSaveKfm();
    void viewSavePse();
    int viewSavePseFile(const std::string& path);
    void viewSetPoseName(const std::string& fileName);
    void poseDialogSetBody(const PoseFile& pose);
    ContentsPanelLink* viewContentsPanel() const;
    QRect viewScreenRect() const;
    void contentsLoadLedPreview();
    void contentsPlayPreviewSound(int frame);
    void contentsStopPreviewSound();

    CTarvikView* view_;
    Prompter& prompter_;
    MotionPanelSettings kept_;

    KeyframeList list_;
    RegistryJoints joints_;
    FrameTables frames_{joints_};
    MotionChecks checks_{list_, joints_, prompter_};
    // The pose files on disk unless another source is handed in.
    FilePoseSource filePoses_;
    PoseSource* poses_ = &filePoses_;
    IntervalAsker intervalAsker_;
    NumberAsker numberAsker_;
    PoseSaver poseSaver_;
    int frameDuration_ = FrameMilliseconds;
    bool busy_ = false;
    bool emptiedWhilePlaying_ = false;

    ContentsPanelLink* contents_ = nullptr;
    MotionTransport transport_;
    bool listFocused_ = false;
    int timerId_ = 0;

    QTableWidget* table_ = nullptr;
    QLineEdit* intervalEdit_ = nullptr;
    QSlider* slider_ = nullptr;
    rkKeyframeBar* bar_ = nullptr;
    QLabel* frameCounter_ = nullptr;
    QLabel* msecCounter_ = nullptr;
    QLabel* methodLabel_ = nullptr;
    QLabel* rootLabel_ = nullptr;
    QCheckBox* loopBox_ = nullptr;
    QCheckBox* useRootBox_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* insertButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* deleteAllButton_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QPushButton* pasteButton_ = nullptr;
    QPushButton* checkButton_ = nullptr;
    QPushButton* splineButton_ = nullptr;
    QPushButton* changeSpeedButton_ = nullptr;
    QPushButton* makeKeyframeButton_ = nullptr;
    PictureButton* playButton_ = nullptr;
    PictureButton* pauseButton_ = nullptr;
    PictureButton* stopButton_ = nullptr;
    PictureButton* rewindButton_ = nullptr;
    PictureButton* fastForwardButton_ = nullptr;
    PictureButton* backButton_ = nullptr;
    PictureButton* forwardButton_ = nullptr;
};
