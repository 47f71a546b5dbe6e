#pragma once
// The robot link's message boxes. Socket notifications must never open a box themselves (its
// event loop would run the link inside the notification), so each message is queued and shown
// once the notification has returned, in the order given.

#include "platform/Prompter.h"

#include <QObject>

#include <string>

class LinkMessages : public QObject {
    Q_OBJECT
public:
    explicit LinkMessages(Prompter& prompter, QObject* parent = nullptr);

    void post(const std::string& text, MessageIcon icon = MessageIcon::None);
    int waiting() const { return waiting_; }

private:
    Prompter& prompter_;
    int waiting_ = 0;
};
