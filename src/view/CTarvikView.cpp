#include "view/CTarvikView.h"

#include "app/CMainFrame.h"
#include "model/GLDrawTarget.h"
#include "model/ModelFileLocation.h"
#include "model/rkCoordinate.h"
#include "model/rkPart.h"
#include "model/rkRobot.h"
#include "model/rkShape.h"
#include "panels/rkPoseDialog.h"
#include "platform/CompressorDialog.h"
#include "platform/Paths.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QtText.h"
#include "view/DisplayValues.h"
#include "view/GroundTexture.h"
#include "view/PanelHosting.h"
#include "view/QtDisplayDialogs.h"
#include "view/SceneRenderer.h"
#include "view/ViewScene.h"

#include <GL/gl.h>
#include <QCoreApplication>
#include <QOpenGLContext>
#include <QResizeEvent>
#include <QSurfaceFormat>
#include <QTimer>

namespace {

QSurfaceFormat viewFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(24);
    // Playback draws once a pass and never sleeps: the swap paces it at the display's rate.
    format.setSwapInterval(1);
    return format;
}

} // namespace

CTarvikView::CTarvikView(SettingsStore& settings, Prompter& prompter, QWidget* parent,
                         const std::string& dataFolder, TickClock* clock)
    : QOpenGLWidget(parent), settings_(settings), prompter_(prompter),
      ownClock_(clock ? nullptr : std::make_unique<SteadyTickClock>()),
      playback_(*this, clock ? *clock : *ownClock_), panels_(std::make_unique<PanelHosting>()),
      scene_(std::make_unique<ViewScene>()),
      compressorChooser_(std::make_unique<QtCompressorChooser>(this)) {
    dataFolder_ = dataFolder.empty() ? programDataFolder() : dataFolder;
    setFormat(viewFormat());
    // The picture drawn at once by RenderScene must survive until the window shows it.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    // The shapes load their meshes while the robot's tree is built.
    rkShape::setMeshSource(dataFolder_, &prompter_);
    robot_ = std::make_unique<rkRobot>(prompter_, modelFilePath(workingFolder(), dataFolder_));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(1, 1);
    ownDialogs_ = std::make_unique<QtDisplayDialogs>(prompter_, this);
    dialogs_ = ownDialogs_.get();
    LoadViewSettings();
    MidDropIsLed = 0;
    BallShown = 0;
    BallLoaded = 0;
    CameraMotionLoaded = 0;
    playback_.SetMidiDelay(viewSettings_.midiDelay);
}

CTarvikView::~CTarvikView() {
    robot_.reset();
    // The registries and their counters belong to this robot; a view made later (tests make
    // several) numbers its parts from the start again.
    rkCoordinate::clearRegistries();
    rkPart::clearRegistry();
    viewSettings_.modelType = ModelType;
    viewSettings_.colorScheme = ColorScheme;
    viewSettings_.renderShaded = RenderShaded;
    viewSettings_.midiDelay = playback_.midiDelay();
    viewSettings_.moveWithDialogs = panels_->moveWithDialogs;
    viewSettings_.saveAtExit(settings_);
    offscreen_.reset();
    if (context()) {
        makeCurrent();
        drawTarget_.reset();
        scene_->releaseGL();
        doneCurrent();
    }
}

void CTarvikView::LoadViewSettings() {
    camera_.home();
    body_.pitch = 0;
    body_.roll = 0;
    if (robot_)
        applyBodyToRobot();
    viewSettings_.load(settings_);
    ModelType = viewSettings_.modelType;
    ColorScheme = viewSettings_.colorScheme;
    RenderShaded = viewSettings_.renderShaded;
    ShapeSolid = RenderShaded;
    UserRobotColor = viewSettings_.userRobotColor;
    panels_->moveWithDialogs = viewSettings_.moveWithDialogs;
}

CMainFrame* CTarvikView::mainFrame() const {
    return qobject_cast<CMainFrame*>(window());
}

void CTarvikView::initializeGL() {
    scene_->initialize(camera_, width(), height());
    initializing_ = true;
    BuildGround(viewSettings_.groundMode);
    initializing_ = false;
    createPanels();
    glPolygonMode(GL_FRONT_AND_BACK, RenderShaded ? GL_FILL : GL_LINE);
}

void CTarvikView::resizeGL(int width, int height) {
    if (height > 0)
        scene_->setProjection(camera_, width, height);
    DockPanelsSoon();
}

void CTarvikView::paintGL() {
    if (firstDraw_) {
        // The first paint comes before the window has settled; the next one shows the scene.
        firstDraw_ = false;
        glClearColor(viewSettings_.background[0], viewSettings_.background[1],
                     viewSettings_.background[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        QTimer::singleShot(0, this, [this] { update(); });
        return;
    }
    // A scene RenderScene has just drawn is already in the framebuffer.
    if (sceneFresh_) {
        sceneFresh_ = false;
        return;
    }
    drawScene();
}

void CTarvikView::drawScene() {
    painting_ = true;
    if (!drawTarget_)
        drawTarget_ = std::make_unique<GLDrawTarget>();
    scene_->draw(camera_, viewSettings_,
                 [this] { robot_->ApplyPlacement(*drawTarget_, ModelType); });
    painting_ = false;
    ++scenesDrawn_;
}

void CTarvikView::RenderScene() {
    if (firstDraw_ || RenderBusy || painting_)
        return;
    RenderBusy = 1;
    if (isVisible() && context()) {
        makeCurrent();
        drawScene();
        sceneFresh_ = true;
        // Shown at once: the window's pending update is handled here, not at the next pass
        // of the event loop.
        update();
        QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    }
    if (rkPoseDialog* pose = poseDialog(); pose && poseControlShown())
        pose->RefreshValues();
    RenderBusy = 0;
}

QImage CTarvikView::renderOffscreen(const QSize& size) {
    if (!context())
        return {};
    if (!offscreen_)
        offscreen_ = std::make_unique<SceneRenderer>(context());
    return offscreen_->renderFrame(
        *scene_, camera_, viewSettings_,
        [this](GLDrawTarget& target) { robot_->ApplyPlacement(target, ModelType); }, size);
}

void CTarvikView::applyBodyToRobot() {
    robot_->body = body_;
}

void CTarvikView::withContext(const std::function<void()>& glWork) {
    if (!context())
        return;
    const bool current = QOpenGLContext::currentContext() == context();
    if (!current)
        makeCurrent();
    glWork();
    if (!current)
        doneCurrent();
}

unsigned CTarvikView::groundList() const {
    return scene_->groundList();
}

bool CTarvikView::BuildGround(int mode) {
    viewSettings_.groundMode = mode >= 0 && mode <= 2 ? mode : 3;
    // Before the context exists the mode is only kept: the context's set-up builds it.
    if (!context())
        return true;
    if (viewSettings_.groundMode == 3 && groundImage_.empty()) {
        const std::string path = joinPath(dataFolder_, "ground.ppm");
        const GroundTextureResult texture = readGroundTextureFile(path);
        if (texture.error != GroundTextureError::None) {
            const std::string text = groundTextureMessage(texture.error, path);
            // Not from inside the context's set-up: the box would run a nested loop there.
            if (initializing_)
                QTimer::singleShot(
                    0, this, [this, text] { prompter_.message(text, MessageIcon::Information); });
            else
                prompter_.message(text, MessageIcon::Information);
            return false;
        }
        groundImage_.assign(texture.image.begin(), texture.image.end());
    }
    // Each build replaces the list before it, which goes.
    withContext([this] {
        switch (viewSettings_.groundMode) {
        case 0:
            scene_->setGroundList(0);
            break;
        case 1:
            scene_->buildGrid(viewSettings_.groundColor);
            break;
        case 2:
            scene_->buildPlane(viewSettings_.groundColor);
            break;
        default:
            scene_->buildTexturedPlane(groundImage_);
            break;
        }
    });
    return true;
}
