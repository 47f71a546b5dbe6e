#include "platform/OwnedWindow.h"

#include <QWidget>
#include <QWindow>

void makeOwnedBy(QWidget& window, QWidget& owner) {
    QWidget* ownerWindow = owner.window();
    if (ownerWindow == &window)
        return;
    // X names the owner of a dialog only: a normal window stays unowned whatever Qt is told.
    window.setWindowFlags((window.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    window.winId();
    ownerWindow->winId();
    window.windowHandle()->setTransientParent(ownerWindow->windowHandle());
}
