#include "app/StatusPane.h"

#include "platform/BoxText.h"

#include <QSizePolicy>
#include <QStringList>

StatusPane::StatusPane(const QString& text, QWidget* parent) : QLabel(parent), status_(text) {
    // Its width is the window's to give; its height follows the lines.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setText(text);
}

void StatusPane::setStatus(const QString& text) {
    status_ = text;
    showLines();
}

void StatusPane::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showLines();
}

void StatusPane::showLines() {
    const int room = contentsRect().width();
    if (room <= 0 || fontMetrics().horizontalAdvance(status_) <= room) {
        setText(status_);
        return;
    }
    // The camera's text holds the eye and the turns apart by two blanks.
    QStringList lines;
    for (const QString& part : status_.split("  "))
        lines << wrapForBox(part, fontMetrics(), room);
    setText(lines.join('\n'));
}
