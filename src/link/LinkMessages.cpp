#include "link/LinkMessages.h"

#include <QMetaObject>
#include <QPointer>

LinkMessages::LinkMessages(Prompter& prompter, QObject* parent)
    : QObject(parent), prompter_(prompter) {}

void LinkMessages::post(const std::string& text, MessageIcon icon) {
    waiting_.push_back({text, icon});
    if (showing_)
        return;
    showing_ = true;
    QMetaObject::invokeMethod(
        this, [this] { showWaiting(); }, Qt::QueuedConnection);
}

void LinkMessages::showWaiting() {
    // A box runs its own event loop: the link goes on under it, and may end this object.
    const QPointer<LinkMessages> self(this);
    while (!waiting_.empty()) {
        const Message message = waiting_.front();
        waiting_.pop_front();
        prompter_.message(message.text, message.icon);
        if (!self)
            return;
    }
    showing_ = false;
}
