/*
 * Paints one of three pixmaps made by playButtonPicture, picked by the enabled and pressed states
 * and stretched over the widget, with a dotted frame while it has focus.
 */
#include "panels/PictureButton.h"

#include "panels/PanelPictures.h"

#include <QPainter>

PictureButton::PictureButton(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
    setText(caption);
    setAccessibleName(caption);
    setFocusPolicy(Qt::StrongFocus);
    // Builds the three picture names from the caption: "PLAY" gives "PLAYU", "PLAYD" and "PLAYX".
    SetPictures(caption + "U", caption + "D", caption + "X");
}

void PictureButton::SetPictures(const QString& up, const QString& down, const QString& disabled) {
    upName_ = up;
    downName_ = down;
    disabledName_ = disabled;
    up_ = playButtonPicture(up);
    down_ = playButtonPicture(down);
    disabled_ = playButtonPicture(disabled);
    update();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Disabled outranks pressed, so a disabled button never shows its pressed picture.
    const QPixmap& picture = !isEnabled() ? disabled_ : isDown() ? down_ : up_;
    if (!picture.isNull())
        painter.drawPixmap(rect(), picture);
    if (hasFocus()) {
        painter.setPen(QPen(QColor(40, 40, 40), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}
