#pragma once
// The single 3-D view of the main window and the hub of the program: it holds the robot,
// the camera, the display state, playback, and the three control panels beside it.
// Its concerns live in their own files: construction and settings (CTarvikView.cpp), the
// scene (ViewScene.cpp), frames and playback (ViewPlayback.cpp), the panels (ViewHosting.cpp).

#include "model/BodyPosture.h"
#include "model/RegistryJoints.h"
#include "view/FrameTables.h"
#include "view/NavigationController.h"
#include "view/Playback.h"
#include "view/ViewCamera.h"
#include "view/ViewSettings.h"

#include <QImage>
#include <QOpenGLWidget>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class CTarvikDoc;
class ContentsPanelLink;
class GLDrawTarget;
class PanelHosting;
class Prompter;
class SceneRenderer;
class SettingsStore;
class SoundDevice;
class ViewScene;
class rkMotionDialog;
class rkPoseDialog;
class rkRobot;

class CTarvikView : public QOpenGLWidget, private PlaybackHost {
    Q_OBJECT
public:
    // The settings and the prompter outlive the view. `dataFolder` holds the meshes and the
    // ground texture (empty: the one beside the program); `clock` is for tests (null: the
    // system's).
    CTarvikView(SettingsStore& settings, Prompter& prompter, QWidget* parent = nullptr,
                const std::string& dataFolder = {}, TickClock* clock = nullptr);
    ~CTarvikView() override;

    // The document whose commands the forwarders reach; set by the main frame.
    void setDocument(CTarvikDoc* document) { document_ = document; }
    CTarvikDoc* document() const { return document_; }
    rkRobot* robot() const { return robot_.get(); }
    SettingsStore& settings() const { return settings_; }
    Prompter& prompter() const { return prompter_; }
    // The device the Contents Control panel plays its preview sound on; set before the window
    // shows (the panels are made then) and outliving the view. Null: a silent preview.
    void setSoundDevice(SoundDevice* device) { soundDevice_ = device; }
    SoundDevice* soundDevice() const { return soundDevice_; }

    // --- Drawing ---
    // Draws the whole scene at once; does nothing before the first paint or while drawing.
    void RenderScene();
    // Resets the camera and reads the kept settings.
    void LoadViewSettings();
    ViewCamera& camera() { return camera_; }
    ViewSettings& viewSettings() { return viewSettings_; }
    bool firstDrawPending() const { return firstDraw_; }
    // Scenes drawn so far (the first paint, which draws none, not counted).
    int scenesDrawn() const { return scenesDrawn_; }
    // The scene as RenderScene draws it, drawn offscreen at that size instead of into the
    // window (the movie's frames); a null picture before the window's context exists.
    QImage renderOffscreen(const QSize& size);
    // The mouse and the camera as plain event values drive them.
    NavigationController& navigation() { return navigation_; }
    // Makes the ground of that mode: 0 none, 1 grid, 2 plane, 3 the textured plane. A texture
    // that can't be read leaves the ground as it was, with a message.
    void BuildGround(int mode);
    int groundMode() const { return viewSettings_.groundMode; }

    // --- Frames ---
    // Makes a frame current everywhere: joints, body, panels, camera path. Never draws.
    void SetFrame(int frame);
    void SetFrameCount(int lastFrameIndex);
    int lastFrameIndex() const { return playback_.lastFrameIndex(); }
    // Body posture: degrees for the angles, millimetres for the rest. Never draw.
    void SetBodyRoll(float value);
    void SetBodyPitch(float value);
    void SetBodyYaw(float value);
    void SetBodyHeight(float value);
    void SetBodyX(float value);
    void SetBodyZ(float value);
    // The six setters in order for the first `count` values.
    void SetBody(const BodyPosture& body, int count = BodyValueCount);
    const BodyPosture& bodyPosture() const { return body_; }
    // Camera setters of the movie export and the camera path.
    void SetEyeX(float value) { camera_.eyeX = value; }
    void SetEyeY(float value) { camera_.eyeY = value; }
    void SetEyeZ(float value) { camera_.eyeZ = value; }
    void SetRotX(float value) { camera_.rotationX = value; }
    void SetRotY(float value) { camera_.rotationY = value; }

    // --- Playback ---
    void PlayFrom(int frame);
    // The playback loop; returns when playback ends.
    void PlayMotion();
    void StopMotion();
    void PauseMotion();
    // Stops a running playback through the Motion Control panel (the window is minimized).
    void StopIfPlaying();
    void SetMidiDelayMode(bool on) { playback_.SetMidiDelayMode(on); }
    int midiDelay() const { return playback_.midiDelay(); }
    // The Contents Control panel's property dialog changes the hold-back.
    void SetMidiDelay(int milliseconds) { playback_.SetMidiDelay(milliseconds); }
    bool isPlaying() const { return playback_.isPlaying(); }
    // Playback reads this clock from now on (tests drive time by hand); it outlives the view.
    void setTickClock(TickClock& clock) { playback_.setClock(clock); }
    void SetPlayButtonsStopped();
    void SetPlayButtonsPlaying();
    void DisablePlayButtons();
    // The lower tool bar's update rules: Play, Fast Forward, Rewind and Stop; and Pause.
    bool playButtonsEnabled() const { return playback_.stoppedState(); }
    bool pauseButtonEnabled() const { return playback_.playingState(); }
    // The lower tool bar's buttons (and Space), forwarded to the Motion Control panel.
    void OnPlay();
    void OnPause();
    void OnStop();
    void OnRewind();
    void OnFastForward();

    // --- Panels ---
    void OnWindowMotionControl();
    void OnWindowPoseControl();
    void OnWindowContentsControl();
    void OnMoveWindowsTogether();
    bool motionControlShown() const;
    bool poseControlShown() const;
    bool contentsControlShown() const;
    bool moveWindowsTogether() const;
    // A panel hid itself through its own close button or close box.
    void OnMotionDialogClosed();
    void OnPoseDialogClosed();
    void OnContentsDialogClosed();
    void DockPanels();
    // Null until made; then kept for the view's lifetime.
    rkMotionDialog* motionDialog() const;
    rkPoseDialog* poseDialog() const;
    ContentsPanelLink* contentsPanel() const;

    // --- Forwarders to the document and the Contents Control panel ---
    void SavePse();
    // Nonzero when the pose was written.
    int SavePseFile(const QString& path);
    void SaveKfm();
    void OpenKfmFile(const QString& path);
    void DropSoundFile(const QString& path);
    void DropLedFile(const QString& path);
    void CopyMwcText();
    QString GetRobotIPAddress();

signals:
    // Playback started or ended: commands that follow it refresh their state.
    void playingChanged(bool playing);
    // The panel-shown flags or the Move-With-Dialogs flag changed.
    void panelsChanged();

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // PlaybackHost
    void pumpMessages(const int& playing) override;
    int frameDuration() override;
    bool motionPanelExists() override;
    bool motionPanelShown() override;
    bool loopTicked() override;
    void setFrame(int frame) override { SetFrame(frame); }
    void renderScene() override { RenderScene(); }
    void setCloseEnabled(bool enabled) override;
    void enableContentsPreview(bool enabled) override;
    void stopPreviewSound() override;
    void playFinished() override;
    void setPlayButton(PlayButton button, bool enabled) override;

    void createPanels();
    void drawScene();
    void setRobotBody(const BodyPosture& body);
    void setBodyValue(BodyValue which, float value);
    void applyBodyToRobot();
    CMainFrame* mainFrame() const;

    SettingsStore& settings_;
    Prompter& prompter_;
    CTarvikDoc* document_ = nullptr;
    SoundDevice* soundDevice_ = nullptr;
    std::unique_ptr<rkRobot> robot_;
    RegistryJoints joints_;
    FrameTables frames_{joints_};
    std::unique_ptr<TickClock> ownClock_;
    Playback playback_;
    std::unique_ptr<PanelHosting> panels_;
    std::unique_ptr<ViewScene> scene_;
    std::unique_ptr<GLDrawTarget> drawTarget_; // made with the context
    ViewCamera camera_;
    NavigationController navigation_{camera_};
    std::unique_ptr<SceneRenderer> offscreen_; // made at the first offscreen frame
    BodyPosture body_;
    // Read from disk at most once a run.
    std::vector<unsigned char> groundImage_;
    std::string dataFolder_;
    ViewSettings viewSettings_;
    bool firstDraw_ = true;
    bool painting_ = false;
    bool sceneFresh_ = false;
    int scenesDrawn_ = 0;
    bool initializing_ = false;
};
