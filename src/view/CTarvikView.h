#pragma once
// The single 3-D view of the main window and the hub of the program: it holds the robot,
// the camera, the display state, playback, and the three control panels beside it.
// Its concerns live in their own files: construction and settings (CTarvikView.cpp), the
// scene (ViewScene.cpp), the display options (ViewDisplay.cpp), frames and playback
// (ViewPlayback.cpp), the panels (ViewHosting.cpp), the mouse, the keys and the view points
// (ViewNavigation.cpp), the screen image, the movie and the ball and camera paths
// (ViewMedia.cpp).

#include "model/BodyPosture.h"
#include "model/RegistryJoints.h"
#include "view/DisplayChoices.h"
#include "view/FrameTables.h"
#include "view/NavigationController.h"
#include "view/Playback.h"
#include "view/ViewCamera.h"
#include "view/ViewSettings.h"

#include <QImage>
#include <QOpenGLWidget>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class CTarvikDoc;
class ContentsPanelLink;
class DisplayDialogs;
class GLDrawTarget;
class PanelHosting;
class QtCompressorChooser;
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
    // that can't be read leaves the ground as it was, with a message, and gives false.
    bool BuildGround(int mode);
    int groundMode() const { return viewSettings_.groundMode; }
    // The ground's display list; 0 for none.
    unsigned groundList() const;

    // --- Display options (the View menu) ---
    void OnViewShade();
    void OnViewWireframe();
    void OnColorScheme(int scheme);
    void OnSetUserColor();
    void OnSetBackgroundColor();
    // The ground items: 0 none, 1 wireframe grid, 2 solid plane, 3 texture.
    void OnGround(int mode);
    void OnSetGroundColor();
    void OnTwinKorus();
    void OnSet2ndKoru();
    void OnThirdKoru();
    void OnPinkBall();
    void OnEnableSpotlight();
    bool secondRobotShown() const;
    bool thirdRobotShown() const;
    bool spotlightOn() const;
    // The state of a display command from the values it follows.
    ItemState displayItem(Command command) const;
    // The colour chooser and the number prompt answer through these from now on (tests);
    // they outlive the view.
    void setDisplayDialogs(DisplayDialogs& dialogs) { dialogs_ = &dialogs; }

    // --- Frames ---
    // Makes a frame current everywhere: joints, body, panels, camera path, and the name Save Pse
    // offers for the pose shown (its keyframe's pose file, or the default name between
    // keyframes). Never draws: the view's picture and Pose Control's values follow when the
    // event loop next runs.
    void SetFrame(int frame);
    // Runs `walk`, which makes other frames current (an export), then puts back the frame, the
    // pose shown with any edit of it, and its name, and draws them.
    void keepShownPose(const std::function<void()>& walk);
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
    // --- Navigation ---
    // "Home Position", "Record User View Point", "Jump to User View Point".
    void OnHomePosition();
    void OnRecordUserViewPoint();
    void OnJumpToUserViewPoint();
    // The id a right click at that client point picks (-1 for nothing), without the joint,
    // module and panel changes that follow the click.
    int pickAt(int x, int y);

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
    // Stops a running playback or stepping through the Motion Control panel (the window is
    // minimized or closed, the motion replaced).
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
    // Docks the panels once what moved or resized the view is done: the main window's move
    // and the view's resize that one change brings dock them once.
    void DockPanelsSoon();
    // Null until made; then kept for the view's lifetime.
    rkMotionDialog* motionDialog() const;
    rkPoseDialog* poseDialog() const;
    ContentsPanelLink* contentsPanel() const;

    // --- Screen image, movie, ball and camera paths ---
    // The File menu's four commands; none of them draws the scene but the movie's frames.
    void OnSaveScreenImage();
    void OnSaveMotionMovie();
    void OnOpenBallMotion();
    void OnOpenCameraMotion();
    // The ball's colour (its alpha kept) and radius; the ball is then loaded and shown.
    void SetBall(float red, float green, float blue, float radius);
    // The last drawn frame as a BMP at the path; false with the message when not written.
    bool WriteBmpFile(const std::string& path);
    // The framebuffer's size in pixels, and its last drawn frame read back into `rgb`
    // (3 x width x height bytes): red, green, blue, the bottom row first.
    QSize framePixelSize() const;
    void readFramePixels(std::vector<std::uint8_t>& rgb);
    // The movie's compressor dialog; tests answer it through its `answer`.
    QtCompressorChooser& compressorChooser() { return *compressorChooser_; }

    // --- Forwarders to the document and the Contents Control panel ---
    void SavePse();
    // Nonzero when the pose was written. Paths are the names' bytes.
    int SavePseFile(const std::string& path);
    void SaveKfm();
    // A dropped or previewed keyframe motion, loaded without the offers to save.
    void OpenKfmFile(const std::string& path);
    void DropSoundFile(const std::string& path);
    void DropLedFile(const std::string& path);
    void CopyMwcText();
    QString GetRobotIPAddress();

signals:
    // Playback started or ended: commands that follow it refresh their state.
    void playingChanged(bool playing);
    // The panel-shown flags or the Move-With-Dialogs flag changed.
    void panelsChanged();
    // The panels were placed beside the view, each raised to the top as it was placed.
    void panelsPlaced();
    // A display value the View menu follows changed.
    void displayChanged();

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // PlaybackHost
    void pumpMessages(const int& playing) override;
    int frameDuration() override;
    bool motionPanelExists() override;
    bool motionPanelShown() override;
    bool loopTicked() override;
    void setFrame(int frame) override { SetFrame(frame); }
    void renderScene() override { RenderScene(); }
    void enableContentsPreview(bool enabled) override;
    void stopPreviewSound() override;
    void playFinished() override;
    void setPlayButton(PlayButton button, bool enabled) override;

    void createPanels();
    // Runs `glWork` with the view's context current; nothing before the context exists.
    void withContext(const std::function<void()>& glWork);
    // 1 filled polygons, 0 their outlines.
    void setShading(int shaded);
    void applyNavigation(const NavigationOutcome& outcome);
    // The right button's pick and what follows it: the joint's value kept, a module lit, the
    // Pose Control row chosen, two draws.
    void pickAndHold(int x, int y);
    void applyDrag(const JointDrag& drag);
    void applyKeyCommand(KeyCommand command);
    void showStatus(const std::string& text);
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
    std::unique_ptr<QtCompressorChooser> compressorChooser_;
    BodyPosture body_;
    // Read from disk at most once a run.
    std::vector<unsigned char> groundImage_;
    std::string dataFolder_;
    std::unique_ptr<DisplayDialogs> ownDialogs_;
    DisplayDialogs* dialogs_ = nullptr;
    ViewSettings viewSettings_;
    bool firstDraw_ = true;
    bool painting_ = false;
    bool sceneFresh_ = false;
    int scenesDrawn_ = 0;
    bool initializing_ = false;
    bool dockDue_ = false;
};
