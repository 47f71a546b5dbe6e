/*
 * Draws every panel picture at run time into pixmaps with QPainter, so no image files are read.
 * playButtonPicture splits a name into a function and a one-letter state, paints a shaded rounded
 * face, then lets drawGlyph put the function's shape on it in a color picked by the state.
 * panelPicture paints the larger pictures for each enum value and hands the three icon values on
 * to panelIcon. panelIcon paints a colored rounded square with a mark for each icon.
 */
#include "panels/PanelPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

// The play button's pixel size, the same 30 by 22 that PictureButton::sizeHint reports, so the
// pixmap is drawn at its shown size.
constexpr int ButtonWidth = 30, ButtonHeight = 22;

// Draws the function's shape centered in box with the painter's current pen and brush; an unknown
// function draws nothing. h and w are half the box's height and width: for the play button's 23 by
// 15 glyph box, w = 11.5 and h = 7.5.
void drawGlyph(QPainter& painter, const QString& function, const QRectF& box) {
    const double cx = box.center().x(), cy = box.center().y();
    const double h = box.height() * 0.5, w = box.width() * 0.5;
    // A triangle with its flat side at x = left and its tip at x = right, h tall; a right smaller
    // than left makes it point left.
    auto triangle = [&](double left, double right) {
        QPolygonF shape;
        shape << QPointF(left, cy - h / 2) << QPointF(right, cy) << QPointF(left, cy + h / 2);
        painter.drawPolygon(shape);
    };
    if (function == "PLAY") {
        // The tip sits further from the center than the base (cx + 5.75 against cx - 3.83 for w =
        // 11.5), so the triangle spans about half the box.
        triangle(cx - w / 3, cx + w / 2);
    } else if (function == "PAUSE") {
        // Two bars w/4 wide whose outer edges sit w/2.5 from the center: for w = 11.5, bars 2.875
        // wide ending at cx - 4.6 and cx + 4.6.
        painter.drawRect(QRectF(cx - w / 2.5, cy - h / 2, w / 4, h));
        painter.drawRect(QRectF(cx + w / 2.5 - w / 4, cy - h / 2, w / 4, h));
    } else if (function == "STOP") {
        painter.drawRect(QRectF(cx - h / 2, cy - h / 2, h, h));
    } else if (function == "FF") {
        triangle(cx - w / 2, cx);
        triangle(cx, cx + w / 2);
    } else if (function == "RW") {
        // FF mirrored: the flat sides lie on the right, so both tips point left.
        triangle(cx + w / 2, cx);
        triangle(cx, cx - w / 2);
    } else if (function == "+") {
        // Two 3-pixel bars h long crossing at the center; the minus below is the horizontal one
        // alone.
        painter.drawRect(QRectF(cx - h / 2, cy - 1.5, h, 3));
        painter.drawRect(QRectF(cx - 1.5, cy - h / 2, 3, h));
    } else if (function == "-") {
        painter.drawRect(QRectF(cx - h / 2, cy - 1.5, h, 3));
    }
}

} // namespace

// The last character is the state and the rest the function, so "PLAYG" gives "PLAY" and 'G', and
// "+D" gives "+" and 'D'. A name failing either check returns a null pixmap.
QPixmap playButtonPicture(const QString& name) {
    static const QStringList functions = {"PLAY", "PAUSE", "STOP", "FF", "RW", "+", "-"};
    // With fewer than two characters there is no room for both a function and a state.
    if (name.size() < 2)
        return {};
    const QString function = name.left(name.size() - 1);
    const QChar state = name.back();
    if (!functions.contains(function) || !QString("UDXGO").contains(state))
        return {};

    QPixmap pixmap(ButtonWidth, ButtonHeight);
    // The transparent fill keeps the corners outside the rounded face see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only 'D' draws the pressed look. Its gradient is darker on top, where the up face is lighter
    // on top, and its glyph shifts.
    const bool pressed = state == 'D';
    // The half-pixel inset puts the 1-pixel outline on pixel centers, so antialiasing keeps it
    // sharp.
    QRectF face(0.5, 0.5, ButtonWidth - 1, ButtonHeight - 1);
    QLinearGradient shade(face.topLeft(), face.bottomLeft());
    shade.setColorAt(0, pressed ? QColor(150, 150, 160) : QColor(235, 235, 242));
    shade.setColorAt(1, pressed ? QColor(200, 200, 210) : QColor(170, 172, 185));
    painter.setPen(QColor(70, 70, 80));
    painter.setBrush(shade);
    painter.drawRoundedRect(face, 3, 3);

    QColor glyph(30, 30, 40);
    // The glyph is gray for X, green for G and orange for O; U and D keep the dark default.
    if (state == 'X')
        glyph = QColor(150, 150, 150);
    else if (state == 'G')
        glyph = QColor(0, 170, 0);
    else if (state == 'O')
        glyph = QColor(230, 140, 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glyph);
    QRectF box = face.adjusted(3, 3, -3, -3);
    // Pressing moves the glyph one pixel down and right, with the face's shading.
    if (pressed)
        box.translate(1, 1);
    drawGlyph(painter, function, box);
    return pixmap;
}

// Each case returns from its own branch; the final empty pixmap is reached only by a value outside
// the enumerators.
QPixmap panelPicture(PanelPicture picture) {
    switch (picture) {
    case PanelPicture::SymmetricCopy: {
        // The robot seen from above, head to the top, with the sides the buttons copy between.
        QPixmap pixmap(150, 70);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(60, 60, 70), 1.5));
        painter.setBrush(QColor(210, 214, 226));
        painter.drawRoundedRect(QRectF(55, 14, 40, 48), 8, 8);
        painter.drawEllipse(QRectF(63, 2, 24, 16));
        painter.setBrush(QColor(120, 135, 240));
        // Four limbs, two on each side at heights 18 and 48, touching the body's edges at x = 55
        // and x = 95.
        for (double y : {18.0, 48.0}) {
            painter.drawRoundedRect(QRectF(38, y, 17, 8), 3, 3);
            painter.drawRoundedRect(QRectF(95, y, 17, 8), 3, 3);
        }
        painter.setPen(QColor(40, 40, 40));
        // The "R" label is drawn left of the body and the "L" label right of it.
        painter.drawText(QRectF(0, 14, 36, 20), Qt::AlignCenter, "R");
        painter.drawText(QRectF(114, 14, 36, 20), Qt::AlignCenter, "L");
        return pixmap;
    }
    case PanelPicture::Swap: {
        QPixmap pixmap(32, 14);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(30, 30, 120), 2));
        // Two parallel lines, the top one with a barb at its right end and the bottom one with a
        // barb at its left end, read as two arrows pointing opposite ways.
        painter.drawLine(4, 4, 28, 4);
        painter.drawLine(4, 10, 28, 10);
        painter.drawLine(28, 4, 23, 1);
        painter.drawLine(4, 10, 9, 13);
        return pixmap;
    }
    case PanelPicture::TimelineBackground: {
        // No transparent fill is needed: the gradient fillRect covers every pixel.
        QPixmap pixmap(460, 60);
        QLinearGradient shade(0, 0, 0, 60);
        shade.setColorAt(0, QColor(96, 104, 132));
        shade.setColorAt(1, QColor(48, 52, 70));
        QPainter painter(&pixmap);
        painter.fillRect(pixmap.rect(), shade);
        return pixmap;
    }
    // The three icon values share panelIcon's drawing.
    case PanelPicture::PoseIcon:
    case PanelPicture::MotionIcon:
    case PanelPicture::ContentsIcon:
        return panelIcon(picture);
    }
    return {};
}

// A 32 by 32 rounded square: green for MotionIcon, orange for ContentsIcon, blue for every other
// value. The mark on it is drawn in the outline color.
QPixmap panelIcon(PanelPicture picture) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 60), 2));
    painter.setBrush(picture == PanelPicture::MotionIcon     ? QColor(95, 223, 95)
                     : picture == PanelPicture::ContentsIcon ? QColor(245, 190, 90)
                                                             : QColor(140, 155, 245));
    painter.drawRoundedRect(QRectF(3, 3, 26, 26), 5, 5);
    painter.setBrush(QColor(40, 40, 60));
    if (picture == PanelPicture::MotionIcon) {
        QPolygonF play;
        play << QPointF(12, 9) << QPointF(23, 16) << QPointF(12, 23);
        painter.drawPolygon(play);
    } else if (picture == PanelPicture::ContentsIcon) {
        // Stacked content entries.
        for (int row = 0; row < 3; ++row)
            painter.drawRect(QRectF(9, 9 + row * 5.5, 14, 3));
    } else {
        // PoseIcon and any other value: a circle above a narrow bar.
        painter.drawEllipse(QRectF(11, 7, 10, 10));
        painter.drawRect(QRectF(14, 17, 4, 9));
    }
    return pixmap;
}
