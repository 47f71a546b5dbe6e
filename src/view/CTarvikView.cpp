#include "view/CTarvikView.h"

#include "app/CMainFrame.h"
#include "view/DisplayValues.h"
#include "view/PanelHosting.h"
#include "view/ViewScene.h"

#include <GL/gl.h>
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
                         TickClock* clock)
    : QOpenGLWidget(parent), settings_(settings), prompter_(prompter),
      ownClock_(clock ? nullptr : std::make_unique<SteadyTickClock>()),
      playback_(*this, clock ? *clock : *ownClock_), panels_(std::make_unique<PanelHosting>()),
      scene_(std::make_unique<ViewScene>()) {
    setFormat(viewFormat());
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(1, 1);
    LoadViewSettings();
    MidDropIsLed = 0;
    BallShown = 0;
    BallLoaded = 0;
    CameraMotionLoaded = 0;
    playback_.SetMidiDelay(viewSettings_.midiDelay);
}

CTarvikView::~CTarvikView() {
    viewSettings_.modelType = ModelType;
    viewSettings_.colorScheme = ColorScheme;
    viewSettings_.renderShaded = RenderShaded;
    viewSettings_.midiDelay = playback_.midiDelay();
    viewSettings_.moveWithDialogs = panels_->moveWithDialogs;
    viewSettings_.saveAtExit(settings_);
    if (context()) {
        makeCurrent();
        scene_->releaseGL();
        doneCurrent();
    }
}

void CTarvikView::LoadViewSettings() {
    camera_ = ViewCamera{};
    viewSettings_.load(settings_);
    ModelType = viewSettings_.modelType;
    ColorScheme = viewSettings_.colorScheme;
    RenderShaded = viewSettings_.renderShaded;
    UserRobotColor = viewSettings_.userRobotColor;
    panels_->moveWithDialogs = viewSettings_.moveWithDialogs;
}

CMainFrame* CTarvikView::mainFrame() const {
    return qobject_cast<CMainFrame*>(window());
}

void CTarvikView::initializeGL() {
    scene_->initialize(camera_, width(), height());
    createPanels();
    glPolygonMode(GL_FRONT_AND_BACK, RenderShaded ? GL_FILL : GL_LINE);
}

void CTarvikView::resizeGL(int width, int height) {
    if (height > 0)
        scene_->setProjection(camera_, width, height);
}

void CTarvikView::resizeEvent(QResizeEvent* event) {
    QOpenGLWidget::resizeEvent(event);
    DockPanels();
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
    painting_ = true;
    scene_->draw(camera_, viewSettings_, [] {});
    painting_ = false;
}

void CTarvikView::RenderScene() {
    if (firstDraw_ || RenderBusy || painting_)
        return;
    RenderBusy = 1;
    repaint();
    RenderBusy = 0;
}
