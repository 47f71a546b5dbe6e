#pragma once
// The robot link's message boxes. Socket notifications must never open a box themselves (its
// event loop would run the link inside the notification), so each message is queued and shown
// once the notification has returned, in the order given: each box after the one before it
// was answered.

#include "platform/Prompter.h"

#include <QObject>

#include <deque>
#include <string>

class LinkMessages : public QObject {
    Q_OBJECT
public:
    explicit LinkMessages(Prompter& prompter, QObject* parent = nullptr);

    void post(const std::string& text, MessageIcon icon = MessageIcon::None);
    // The messages not shown yet.
    int waiting() const { return static_cast<int>(waiting_.size()); }

private:
    struct Message {
        std::string text;
        MessageIcon icon;
    };
    void showWaiting();

    Prompter& prompter_;
    std::deque<Message> waiting_;
    // A box is open, or the call that opens the next is queued: a message posted meanwhile
    // waits its turn there.
    bool showing_ = false;
};
