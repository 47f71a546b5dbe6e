#include "platform/OwnedWindow.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// Names the owner to the window system as the window shows, before it is mapped: its native
// window is made then, at the size it shows with.
class OwnerNaming : public QObject {
public:
    OwnerNaming(QWidget& window, QWidget& owner)
        : QObject(&window), window_(window), owner_(&owner) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show && owner_ &&
            window_.windowHandle()) {
            owner_->winId();
            window_.windowHandle()->setTransientParent(owner_->windowHandle());
        }
        return false;
    }

private:
    QWidget& window_;
    QPointer<QWidget> owner_;
};

} // namespace

void makeOwnedBy(QWidget& window, QWidget& owner) {
    QWidget* ownerWindow = owner.window();
    if (ownerWindow == &window)
        return;
    // X names the owner of a dialog only: a normal window stays unowned whatever Qt is told.
    window.setWindowFlags((window.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    new OwnerNaming(window, *ownerWindow);
}
