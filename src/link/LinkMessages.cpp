#include "link/LinkMessages.h"

#include <QMetaObject>

LinkMessages::LinkMessages(Prompter& prompter, QObject* parent)
    : QObject(parent), prompter_(prompter) {}

void LinkMessages::post(const std::string& text, MessageIcon icon) {
    ++waiting_;
    QMetaObject::invokeMethod(
        this,
        [this, text, icon] {
            --waiting_;
            prompter_.message(text, icon);
        },
        Qt::QueuedConnection);
}
