/*
 * Shows a painted picture in a frameless tool window kept above its owner, at most one at a time,
 * tracked through the static splash_. ShowSplash makes and shows one only after EnableSplash(true)
 * and while none is up. The 1,550 ms timer or a press seen by PreTranslateSplashMessage calls
 * HideSplashScreen, which clears splash_, closes the window and repaints the owner. The destructor
 * clears splash_ as well, so current() never returns a window that has gone.
 */
#include "app/CSplashWindow.h"

#include "app/RobotPicture.h"
#include "platform/BoxPlacement.h"
#include "platform/WindowFrame.h"
#include "platform/WindowPlacing.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

// Off until EnableSplash(true) is called: ShowSplash does nothing before then.
bool CSplashWindow::enabled_ = false;
CSplashWindow* CSplashWindow::splash_ = nullptr;

namespace {

// How long the splash stays when nobody presses anything.
constexpr int SplashMilliseconds = 1550;

} // namespace

void CSplashWindow::EnableSplash(bool enable) {
    enabled_ = enable;
}

QPixmap CSplashWindow::picture() {
    QPixmap pixmap(360, 220);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient sky(0, 0, 0, 220);
    sky.setColorAt(0, QColor(30, 40, 90));
    sky.setColorAt(1, QColor(120, 150, 210));
    p.fillRect(pixmap.rect(), sky);
    // A green ground band over the bottom 50 rows, y 170 to 219.
    p.fillRect(QRect(0, 170, 360, 50), QColor(40, 120, 50));
    drawRobotPicture(p, QRectF(170, 40, 170, 140), 0.0);
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(16, 40, 200, 60), Qt::AlignLeft | Qt::AlignVCenter, "Tarvik");
    QFont line = p.font();
    line.setPixelSize(13);
    line.setBold(false);
    p.setFont(line);
    p.drawText(QRect(18, 100, 200, 40), Qt::AlignLeft | Qt::TextWordWrap,
               "Motion editor for the Koru");
    p.drawText(QRect(18, 190, 330, 20), Qt::AlignLeft, "Tolq Corporation");
    p.end();
    return pixmap;
}

CSplashWindow::CSplashWindow(QWidget* owner)
    // Not Qt::SplashScreen: showing one of those before the event loop runs dispatches the
    // waiting events inside show(), where a message box queued by the main window's start would
    // run its own loop and the splash could close and go under it.
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      bitmap_(picture()), owner_(owner) {
    // With this flag close() ends in the window's deletion, and the destructor then clears
    // splash_.
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
    resize(bitmap_.size());
    CentreOverOwner();
    // The window manager places the owner only after it is shown: centre again then.
    if (owner)
        callOnceWindowPlaced(*owner, this, [this] { CentreOverOwner(); });
    // One timer only; timerEvent kills it before hiding, so it acts once.
    timer_ = startTimer(SplashMilliseconds);
}

void CSplashWindow::CentreOverOwner() {
    const QScreen* on = owner_ ? owner_->screen() : screen();
    if (!on)
        return;
    const QRect area = on->availableGeometry();
    // While the owner is hidden, the splash centres on the screen's usable area instead.
    const QRect over = owner_ && owner_->isVisible() ? frameRectOf(*owner_) : area;
    const ScreenPoint at =
        boxPositionOver(width(), height(), {over.x(), over.y(), over.width(), over.height()},
                        {area.x(), area.y(), area.width(), area.height()});
    move(at.x, at.y);
}

CSplashWindow::~CSplashWindow() {
    if (splash_ == this)
        splash_ = nullptr;
}

void CSplashWindow::ShowSplash(QWidget* owner) {
    if (!enabled_ || splash_)
        return;
    // Held through QPointer: if the splash is deleted during show(), the pointer reads null and
    // the repaint is skipped.
    QPointer<CSplashWindow> splash = new CSplashWindow(owner);
    // Set before show(), so a press arriving meanwhile finds the splash to close.
    splash_ = splash;
    splash->show();
    if (splash)
        splash->repaint();
}

bool CSplashWindow::PreTranslateSplashMessage(QObject*, QEvent* event) {
    if (!splash_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        splash_->HideSplashScreen();
        // Returning true consumes the press, so it never reaches the window it was aimed at.
        return true;
    default:
        return false;
    }
}

void CSplashWindow::HideSplashScreen() {
    QWidget* owner = owner_;
    if (splash_ == this)
        splash_ = nullptr;
    close();
    if (owner)
        owner->repaint();
}

void CSplashWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, bitmap_);
}

void CSplashWindow::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timer_) {
        killTimer(timer_);
        HideSplashScreen();
    }
}
