#include "platform/WindowPlacing.h"

#include "platform/BoxPlacement.h"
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

#include <algorithm>
#include <memory>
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

// The window has the size it shows with: a window never shown nor sized takes it on its first
// show (its native window may exist before, with a size of nothing it holds).
bool hasItsSize(const QWidget& window) {
    return window.isVisible() || window.testAttribute(Qt::WA_Resized);
}

// The size a window will have on the screen.
QSize sizeOnScreen(const QWidget& window) {
    if (hasItsSize(window))
        return window.size();
    return window.sizeHint().expandedTo(window.minimumSize()).boundedTo(window.maximumSize());
}

// The panels asked for in the round that lasts, when one does, to be placed when it ends; a
// round begun inside it is part of it.
struct RoundRequest {
    QPointer<QWidget> window;
    ScreenPoint wanted;
    QPointer<const QWidget> mainWindow;
};
// The windows of the round to be shown once they have their places.
std::vector<QPointer<QWidget>>* roundShowing = nullptr;
std::vector<RoundRequest>* roundRequests = nullptr;

// The margins a window's frame has on the screen or will have when it shows.
QMargins marginsOnScreen(const QWidget& window, const QWidget* framedLike) {
    return hasItsFrame(window) || !framedLike || !hasItsFrame(*framedLike)
               ? frameMarginsOf(window)
               : frameMarginsOf(*framedLike);
}

WindowOnScreen windowOnScreen(const QWidget& window, const QWidget* framedLike) {
    return {frameOnScreen(window, framedLike), marginsOnScreen(window, framedLike).top()};
}

// The main window with the rows of its menu bar and tool bar, which lie above its central part.
WindowOnScreen mainWindowOnScreen(const QWidget* mainWindow) {
    if (!mainWindow || !mainWindow->isVisible())
        return {};
    WindowOnScreen main{screenRect(frameRectOf(*mainWindow)), frameMarginsOf(*mainWindow).top()};
    if (const auto* frame = qobject_cast<const QMainWindow*>(mainWindow))
        if (const QWidget* central = frame->centralWidget())
            main.bars = central->mapTo(mainWindow, QPoint(0, 0)).y();
    return main;
}

// The panels shown, but `window` and those of `leaving`.
std::vector<WindowOnScreen> panelsToKeepClearOf(const QWidget& window,
                                                const std::vector<RoundRequest>& leaving = {}) {
    std::vector<WindowOnScreen> panels;
    for (const QWidget* each : QApplication::topLevelWidgets()) {
        const bool inRound =
            std::any_of(leaving.begin(), leaving.end(),
                        [each](const RoundRequest& r) { return r.window == each; });
        if (each != &window && !inRound && each->isVisible() &&
            each->property(PanelProperty).toBool())
            panels.push_back(windowOnScreen(*each, nullptr));
    }
    return panels;
}

const QScreen* screenFor(const QWidget& window, const QWidget* mainWindow) {
    return mainWindow ? mainWindow->screen() : window.screen();
}

// The usable areas of the monitors beside `home`, where a panel may go too.
std::vector<ScreenRect> neighbourAreas(const QScreen& home) {
    std::vector<ScreenRect> areas;
    for (const QScreen* each : home.virtualSiblings())
        if (each != &home)
            areas.push_back(screenRect(each->availableGeometry()));
    return areas;
}

void placeOnScreen(QWidget& window, ScreenPoint wanted, const QWidget* mainWindow);

void moveAndPlaceAgain(QWidget& window, ScreenPoint at, ScreenPoint wanted,
                       const QWidget* mainWindow) {
    const QPointer<const QWidget> main(mainWindow);
    moveFrameTo(window, at, mainWindow,
                [&window, wanted, main] { placeOnScreen(window, wanted, main.data()); });
}

void placeOnScreen(QWidget& window, ScreenPoint wanted, const QWidget* mainWindow) {
    if (roundRequests) {
        roundRequests->push_back({&window, wanted, mainWindow});
        return;
    }
    const QScreen* screen = screenFor(window, mainWindow);
    if (!screen) {
        window.move(wanted.x, wanted.y);
        return;
    }
    const ScreenPoint at =
        panelPositionAmong(wanted, windowOnScreen(window, mainWindow),
                           mainWindowOnScreen(mainWindow), panelsToKeepClearOf(window),
                           screenRect(screen->availableGeometry()), neighbourAreas(*screen));
    moveAndPlaceAgain(window, at, wanted, mainWindow);
}

// The panels shown, or to be shown, are placed together, each over those before it; the hidden
// ones then each by itself, among those shown.
void placeRound(const std::vector<RoundRequest>& requests,
                const std::vector<QPointer<QWidget>>& showing) {
    std::vector<RoundRequest> shown, hidden;
    for (const RoundRequest& request : requests)
        if (request.window) {
            const bool toShow =
                std::find(showing.begin(), showing.end(), request.window.data()) != showing.end();
            (request.window->isVisible() || toShow ? shown : hidden).push_back(request);
        }
    if (!shown.empty()) {
        const QWidget* mainWindow = shown.front().mainWindow.data();
        if (const QScreen* screen = screenFor(*shown.front().window, mainWindow)) {
            std::vector<PanelRequest> panels;
            for (const RoundRequest& request : shown)
                panels.push_back({request.wanted, windowOnScreen(*request.window, mainWindow)});
            const std::vector<ScreenPoint> places = panelPositionsTogether(
                panels, mainWindowOnScreen(mainWindow),
                panelsToKeepClearOf(*shown.front().window, shown),
                screenRect(screen->availableGeometry()), neighbourAreas(*screen));
            // One framed only now keeps the place of the round, where its own frame leaves it.
            for (std::size_t i = 0; i < shown.size(); ++i) {
                QWidget& window = *shown[i].window;
                const ScreenPoint at = places[i];
                moveFrameTo(window, at, mainWindow,
                            [&window, at] { moveFrameTo(window, at, nullptr, {}); });
            }
        } else {
            hidden.insert(hidden.begin(), shown.begin(), shown.end());
        }
    }
    for (const RoundRequest& request : hidden)
        if (request.window)
            placeOnScreen(*request.window, request.wanted, request.mainWindow);
}

} // namespace

bool hasItsFrame(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return window.isVisible() && handle && handle->isExposed();
}

ScreenRect frameOnScreen(const QWidget& window, const QWidget* framedLike) {
    return screenRect(QRect(window.geometry().topLeft(), sizeOnScreen(window))
                          .marginsAdded(marginsOnScreen(window, framedLike)));
}

void moveFrameTo(QWidget& window, ScreenPoint at, const QWidget* framedLike,
                 std::function<void()> placeAgain) {
    FramePlacer& placer = FramePlacer::of(window);
    const QPoint corner(at.x, at.y);
    // Moved by its client area, it would keep the size it has now.
    if (!hasItsSize(window))
        window.adjustSize();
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

struct PanelPlacingRound::Requests {
    std::vector<RoundRequest> requests;
    std::vector<QPointer<QWidget>> showing;
};

PanelPlacingRound::PanelPlacingRound() {
    if (roundRequests)
        return;
    requests_ = std::make_unique<Requests>();
    roundRequests = &requests_->requests;
    roundShowing = &requests_->showing;
}

PanelPlacingRound::~PanelPlacingRound() {
    if (!requests_)
        return;
    roundRequests = nullptr;
    roundShowing = nullptr;
    placeRound(requests_->requests, requests_->showing);
    // Shown where they go: neither Qt nor the window manager puts them elsewhere first.
    for (QWidget* window : requests_->showing)
        if (window)
            window->show();
}

void showWhenPlaced(QWidget& window) {
    if (roundShowing)
        roundShowing->push_back(&window);
    else
        window.show();
}

void moveOverWindow(QWidget& window, const QWidget* asker) {
    const QScreen* screen = asker ? asker->screen() : window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect over = asker && asker->isVisible() ? frameRectOf(*asker) : area;
    const ScreenRect frame = frameOnScreen(window, asker);
    const ScreenPoint at =
        boxPositionOver(frame.width, frame.height, screenRect(over), screenRect(area));
    const QPointer<const QWidget> asking(asker);
    moveFrameTo(window, at, asker, [&window, asking] { moveOverWindow(window, asking.data()); });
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

bool panelPlaceKeepsClear(const QWidget& panel, const QWidget* mainWindow) {
    const ScreenRect at = frameOnScreen(panel, mainWindow);
    const QRect frame(at.x, at.y, at.width, at.height);
    if (mainWindow && mainWindow->isVisible() && frame.intersects(frameRectOf(*mainWindow)))
        return false;
    for (const WindowOnScreen& other : panelsToKeepClearOf(panel)) {
        const ScreenRect& title = other.frame;
        // A window nothing frames has no title bar (QRect takes one of no rows for one row).
        if (other.titleBar > 0 &&
            frame.intersects(QRect(title.x, title.y, title.width, other.titleBar)))
            return false;
    }
    return true;
}
