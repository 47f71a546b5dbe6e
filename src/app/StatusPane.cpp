#include "app/StatusPane.h"

#include "platform/BoxText.h"

#include <QEvent>
#include <QSizePolicy>
#include <QStringList>

namespace {

// The camera's text, the widest the program shows there, takes two lines at the window's
// opening width.
constexpr int LinesKept = 2;

} // namespace

StatusPane::StatusPane(const QString& text, QWidget* parent) : QLabel(parent), status_(text) {
    // Its width is the window's to give; its height stays.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    keepRoomForLines();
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

void StatusPane::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        keepRoomForLines();
}

void StatusPane::keepRoomForLines() {
    const QString lines = QStringList(LinesKept, "X").join('\n');
    const QMargins around = contentsMargins();
    setFixedHeight(fontMetrics().boundingRect(QRect(), Qt::AlignLeft, lines).height() +
                   2 * (frameWidth() + margin()) + around.top() + around.bottom());
}

void StatusPane::showLines() {
    const int room = contentsRect().width();
    if (room <= 0 || fontMetrics().horizontalAdvance(status_) <= room) {
        setText(status_);
        setToolTip(QString());
        return;
    }
    // The camera's text holds the eye and the turns apart by two blanks.
    QStringList lines;
    for (const QString& part : status_.split("  "))
        lines << wrapForBox(part, fontMetrics(), room).split('\n');
    const bool cut = lines.size() > LinesKept;
    if (cut) {
        const QString rest = lines.mid(LinesKept - 1).join(' ');
        lines = lines.mid(0, LinesKept - 1);
        lines << fontMetrics().elidedText(rest, Qt::ElideRight, room);
    }
    setText(lines.join('\n'));
    setToolTip(cut ? status_ : QString());
}
