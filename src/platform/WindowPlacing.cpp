#include "platform/WindowPlacing.h"

#include "platform/PanelFit.h"
#include "platform/WindowFrame.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace {

// Marks the windows that `movePanelOnScreen` placed: the panels, which others keep clear of.
const char* const PanelProperty = "tarvikPanel";
// Names the child that waits for a window's frame.
const char* const PlacerName = "tarvikFramePlacer";

ScreenRect screenRect(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// How long the main window must stay where it is after it first shows before it counts as
// placed: a window manager's move and frame come within a few milliseconds of the map.
constexpr int SettleMilliseconds = 150;
// A window that never shows (started minimised, or held back by its window manager) counts as
// placed after this, so that what waits for it does not wait for good.
constexpr int LongestWaitMilliseconds = 2000;

// Waits for a window's first exposure, then for the window to stay put, then queues the
// call once. Moves and resizes of the window before that start the wait again.
class PlacedWatcher : public QObject {
public:
    PlacedWatcher(QWidget& window, QWindow* handle, QObject* context, std::function<void()> call)
        : QObject(handle), window_(&window), handle_(handle), context_(context),
          call_(std::move(call)) {
        settle_.setSingleShot(true);
        settle_.setInterval(SettleMilliseconds);
        connect(&settle_, &QTimer::timeout, this, &PlacedWatcher::placed);
        longest_.setSingleShot(true);
        connect(&longest_, &QTimer::timeout, this, [this] {
            if (!exposed_)
                placed();
        });
        longest_.start(LongestWaitMilliseconds);
        handle->installEventFilter(this);
        window.installEventFilter(this);
        if (handle->isExposed()) {
            exposed_ = true;
            settle_.start();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == handle_ && event->type() == QEvent::Expose && handle_->isExposed())
            exposed_ = true;
        const bool moved = watched == window_ &&
                           (event->type() == QEvent::Move || event->type() == QEvent::Resize);
        if (exposed_ && (moved || !settle_.isActive()))
            settle_.start();
        return false;
    }

private:
    void placed() {
        settle_.stop();
        longest_.stop();
        handle_->removeEventFilter(this);
        if (window_)
            window_->removeEventFilter(this);
        if (context_)
            QTimer::singleShot(0, context_, call_);
        deleteLater();
    }

    QPointer<QWidget> window_;
    QWindow* handle_;
    QPointer<QObject> context_;
    std::function<void()> call_;
    QTimer settle_;
    QTimer longest_;
    bool exposed_ = false;
};

// Runs the placement that waits for a window's frame once the window next shows with it. A
// window manager frames a window before it maps it, so the frame is known at the first
// exposure after a show.
class FramePlacer : public QObject {
public:
    static FramePlacer& of(QWidget& window) {
        if (QObject* placer = window.findChild<QObject*>(PlacerName, Qt::FindDirectChildrenOnly))
            return *static_cast<FramePlacer*>(placer);
        return *new FramePlacer(window);
    }

    void placeAgainWhenFramed(std::function<void()> again) {
        again_ = std::move(again);
        watchHandle();
    }
    void cancel() { again_ = {}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show) {
            watchHandle();
        } else if (watched == handle_ && event->type() == QEvent::Expose && handle_->isExposed() &&
                   again_) {
            const std::function<void()> again = std::move(again_);
            again_ = {};
            again();
        }
        return false;
    }

private:
    explicit FramePlacer(QWidget& window) : QObject(&window), window_(window) {
        setObjectName(PlacerName);
        window.installEventFilter(this);
    }

    void watchHandle() {
        QWindow* handle = window_.windowHandle();
        if (!handle || handle == handle_)
            return;
        if (handle_)
            handle_->removeEventFilter(this);
        handle_ = handle;
        handle->installEventFilter(this);
    }

    QWidget& window_;
    QPointer<QWindow> handle_;
    std::function<void()> again_;
};

// The size a window will have on the screen: a window never shown takes its size on its first
// show.
QSize sizeOnScreen(const QWidget& window) {
    if (window.isVisible() || window.testAttribute(Qt::WA_Resized) ||
        window.testAttribute(Qt::WA_WState_Created))
        return window.size();
    return window.sizeHint().expandedTo(window.minimumSize()).boundedTo(window.maximumSize());
}

// The frames placed so far in the round that lasts, when one does; a round begun inside it
// is part of it.
std::vector<ScreenRect>* placedInRound = nullptr;

std::vector<ScreenRect> panelsToKeepClearOf(const QWidget& window) {
    if (placedInRound)
        return *placedInRound;
    std::vector<ScreenRect> frames;
    for (const QWidget* each : QApplication::topLevelWidgets())
        if (each != &window && each->isVisible() && each->property(PanelProperty).toBool())
            frames.push_back(screenRect(frameRectOf(*each)));
    return frames;
}

void placeOnScreen(QWidget& window, ScreenPoint wanted, const QWidget* mainWindow) {
    const QScreen* screen = mainWindow ? mainWindow->screen() : window.screen();
    if (!screen) {
        window.move(wanted.x, wanted.y);
        return;
    }
    const ScreenRect frame = frameOnScreen(window, mainWindow);
    const ScreenRect keepClear =
        mainWindow && mainWindow->isVisible() ? screenRect(frameRectOf(*mainWindow)) : ScreenRect{};
    const ScreenPoint at =
        panelPositionAmong(wanted, {0, 0, frame.width, frame.height}, keepClear,
                           panelsToKeepClearOf(window), screenRect(screen->availableGeometry()));
    const QPointer<const QWidget> main(mainWindow);
    moveFrameTo(window, at, mainWindow,
                [&window, wanted, main] { placeOnScreen(window, wanted, main.data()); });
    if (placedInRound && window.isVisible())
        placedInRound->push_back({at.x, at.y, frame.width, frame.height});
}

} // namespace

bool hasItsFrame(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return window.isVisible() && handle && handle->isExposed();
}

ScreenRect frameOnScreen(const QWidget& window, const QWidget* framedLike) {
    const QMargins margins = hasItsFrame(window) || !framedLike || !hasItsFrame(*framedLike)
                                 ? frameMarginsOf(window)
                                 : frameMarginsOf(*framedLike);
    return screenRect(
        QRect(window.geometry().topLeft(), sizeOnScreen(window)).marginsAdded(margins));
}

void moveFrameTo(QWidget& window, ScreenPoint at, const QWidget* framedLike,
                 std::function<void()> placeAgain) {
    FramePlacer& placer = FramePlacer::of(window);
    const QPoint corner(at.x, at.y);
    if (hasItsFrame(window)) {
        placer.cancel();
        moveClientForFrame(window, corner, frameMarginsOf(window));
        return;
    }
    if (!window.windowHandle()) {
        // A window made with its place asked for has its frame put there by the window manager.
        window.move(corner);
    } else {
        moveClientForFrame(window, corner,
                           framedLike && hasItsFrame(*framedLike) ? frameMarginsOf(*framedLike)
                                                               : frameMarginsOf(window));
    }
    placer.placeAgainWhenFramed(std::move(placeAgain));
}

void movePanelOnScreen(QWidget& panel, ScreenPoint wanted, const QWidget* mainWindow) {
    panel.setProperty(PanelProperty, true);
    placeOnScreen(panel, wanted, mainWindow);
}

PanelPlacingRound::PanelPlacingRound() {
    if (!placedInRound)
        placedInRound = &placed_;
}

PanelPlacingRound::~PanelPlacingRound() {
    if (placedInRound == &placed_)
        placedInRound = nullptr;
}

void moveBesidePanels(QWidget& window, ScreenPoint wanted) {
    const QWidget* mainWindow = nullptr;
    for (const QWidget* each : QApplication::topLevelWidgets())
        if (qobject_cast<const QMainWindow*>(each) && each->isVisible())
            mainWindow = each;
    placeOnScreen(window, wanted, mainWindow);
}

void callOnceWindowPlaced(QWidget& window, QObject* context, std::function<void()> call) {
    QWindow* handle = window.windowHandle();
    if (!handle) {
        QTimer::singleShot(0, context, std::move(call));
        return;
    }
    new PlacedWatcher(window, handle, context, std::move(call));
}
