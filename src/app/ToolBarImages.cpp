/*
 * Draws every tool-bar picture with QPainter instead of loading image files. Each icon is painted
 * three times, once per look, into transparent pixmaps that are registered under QIcon's Normal,
 * Disabled and Active modes. A look changes only the colours that pass through ink, never the
 * shapes. Upper pictures are 16 by 15 pixels and lower ones 50 by 14; the lower ones are
 * antialiased.
 */
#include "app/ToolBarImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

enum class Look { Normal, Disabled, Hot };

// Disabled replaces any colour passed in with one grey, and Hot lightens it by half again. Colours
// set without ink, such as the dark outlines, look the same in all three looks.
QColor ink(Look look, QColor normal) {
    switch (look) {
    case Look::Disabled:
        return QColor(150, 150, 150);
    case Look::Hot:
        return normal.lighter(150);
    case Look::Normal:
        break;
    }
    return normal;
}

// The export pictures differ only in the page's tint and its centred letter.
void drawPage(QPainter& p, QColor fill, const QString& letter) {
    p.setPen(QColor(40, 40, 40));
    p.setBrush(fill);
    p.drawRect(2, 1, 10, 12);
    QFont font = p.font();
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(2, 2, 11, 11), Qt::AlignCenter, letter);
}

void drawUpper(QPainter& p, UpperButton button, Look look) {
    // With antialiasing off, edges stay on whole pixels at this small size.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor blue = ink(look, QColor(40, 90, 200));
    const QColor green = ink(look, QColor(30, 150, 60));
    const QColor orange = ink(look, QColor(230, 130, 20));
    const QColor pink = ink(look, QColor(255, 102, 153));
    const QColor yellow = ink(look, QColor(240, 210, 40));
    switch (button) {
    case UpperButton::OpenKfm:
    case UpperButton::OpenPse: {
        p.setPen(QColor(60, 60, 60));
        p.setBrush(ink(look, QColor(230, 190, 80)));
        p.drawRect(1, 5, 13, 8);
        p.drawRect(1, 3, 5, 2);
        p.setPen(blue);
        QFont font = p.font();
        font.setPixelSize(7);
        font.setBold(true);
        p.setFont(font);
        // Open and save pictures share one drawing each; only the letter, K or P, tells the kfm
        // button from the pse one.
        p.drawText(QRect(1, 5, 14, 9), Qt::AlignCenter, button == UpperButton::OpenKfm ? "K" : "P");
        break;
    }
    case UpperButton::SaveKfm:
    case UpperButton::SavePse:
        p.setPen(QColor(30, 30, 30));
        p.setBrush(blue);
        p.drawRect(1, 1, 13, 13);
        p.setBrush(ink(look, QColor(235, 235, 235)));
        p.drawRect(4, 1, 7, 5);
        p.setPen(ink(look, Qt::white));
        // Each look gets a fresh painter, so this letter uses the painter's default font; the
        // sizes set in other cases do not carry over.
        p.drawText(QRect(1, 6, 14, 9), Qt::AlignCenter, button == UpperButton::SaveKfm ? "K" : "P");
        break;
    case UpperButton::ExportAll:
        drawPage(p, ink(look, QColor(250, 250, 250)), "A");
        break;
    case UpperButton::ExportHead:
        drawPage(p, ink(look, QColor(250, 230, 230)), "H");
        break;
    case UpperButton::ExportLegs:
        drawPage(p, ink(look, QColor(230, 250, 230)), "L");
        break;
    case UpperButton::ExportTail:
        drawPage(p, ink(look, QColor(230, 230, 250)), "T");
        break;
    case UpperButton::ExportMouth:
        drawPage(p, ink(look, QColor(250, 250, 220)), "M");
        break;
    case UpperButton::ExportEars:
        drawPage(p, ink(look, QColor(240, 220, 250)), "E");
        break;
    case UpperButton::TwinKorus:
        p.setPen(Qt::NoPen);
        p.setBrush(orange);
        p.drawRect(1, 5, 6, 4);
        p.drawRect(9, 5, 6, 4);
        p.drawRect(1, 9, 1, 3);
        p.drawRect(6, 9, 1, 3);
        p.drawRect(9, 9, 1, 3);
        p.drawRect(14, 9, 1, 3);
        p.drawRect(5, 3, 2, 2);
        p.drawRect(13, 3, 2, 2);
        break;
    case UpperButton::JumpToUserViewPoint:
        p.setPen(QPen(blue, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(3, 4, 9, 6);
        p.setBrush(blue);
        p.drawEllipse(6, 5, 3, 3);
        p.drawLine(12, 1, 15, 1);
        p.drawLine(15, 1, 15, 4);
        break;
    case UpperButton::HomePosition:
        p.setPen(QColor(60, 40, 20));
        p.setBrush(green);
        p.drawPolygon(QPolygon({QPoint(1, 7), QPoint(7, 1), QPoint(14, 7)}));
        p.setBrush(ink(look, QColor(200, 160, 110)));
        p.drawRect(3, 7, 9, 6);
        break;
    case UpperButton::PinkBall: {
        // The ball is the only upper picture drawn antialiased: its gradient runs from a white
        // spot at (6, 5) to pink at radius 7.
        p.setRenderHint(QPainter::Antialiasing, true);
        QRadialGradient shade(QPointF(6, 5), 7);
        shade.setColorAt(0, ink(look, Qt::white));
        shade.setColorAt(1, pink);
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawEllipse(QRectF(2, 1.5, 12, 12));
        break;
    }
    case UpperButton::Spotlight:
        p.setPen(Qt::NoPen);
        p.setBrush(yellow);
        p.drawPolygon(QPolygon({QPoint(6, 1), QPoint(10, 1), QPoint(15, 14), QPoint(1, 14)}));
        p.setBrush(ink(look, QColor(80, 80, 80)));
        p.drawRect(5, 0, 6, 2);
        break;
    case UpperButton::Help:
        p.setPen(blue);
        QFont font = p.font();
        font.setPixelSize(13);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, "?");
        break;
    }
}

void drawLower(QPainter& p, LowerButton button, Look look) {
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor face = ink(look, QColor(20, 120, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    // c and m are the centre of the 50 by 14 pixmap, and every shape spans m minus 6 to m plus 6,
    // which is rows 1 to 13.
    const qreal c = 25, m = 7;
    switch (button) {
    case LowerButton::Play:
        p.drawPolygon(QPolygonF({QPointF(c - 5, m - 6), QPointF(c + 6, m), QPointF(c - 5, m + 6)}));
        break;
    case LowerButton::Pause:
        p.drawRect(QRectF(c - 5, m - 6, 3.5, 12));
        p.drawRect(QRectF(c + 1.5, m - 6, 3.5, 12));
        break;
    case LowerButton::Stop:
        p.drawRect(QRectF(c - 5.5, m - 5.5, 11, 11));
        break;
    case LowerButton::Rewind:
        // Rewind is two left-pointing triangles side by side, spanning c minus 9 to c plus 9; fast
        // forward mirrors them.
        p.drawPolygon(QPolygonF({QPointF(c, m - 6), QPointF(c, m + 6), QPointF(c - 9, m)}));
        p.drawPolygon(QPolygonF({QPointF(c + 9, m - 6), QPointF(c + 9, m + 6), QPointF(c, m)}));
        break;
    case LowerButton::FastForward:
        p.drawPolygon(QPolygonF({QPointF(c - 9, m - 6), QPointF(c - 9, m + 6), QPointF(c, m)}));
        p.drawPolygon(QPolygonF({QPointF(c, m - 6), QPointF(c, m + 6), QPointF(c + 9, m)}));
        break;
    }
}

// Each look gets its own pixmap and painter; the painter ends before the pixmap is handed to the
// icon, so the painting is complete.
template <typename Button, typename Draw> QIcon makeIcon(Button button, QSize size, Draw draw) {
    QIcon icon;
    // The hot picture becomes the icon's Active-mode picture.
    const std::pair<Look, QIcon::Mode> looks[] = {{Look::Normal, QIcon::Normal},
                                                  {Look::Disabled, QIcon::Disabled},
                                                  {Look::Hot, QIcon::Active}};
    for (const auto& [look, mode] : looks) {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        draw(painter, button, look);
        painter.end();
        icon.addPixmap(pixmap, mode);
    }
    return icon;
}

} // namespace

QIcon upperToolBarIcon(UpperButton button) {
    return makeIcon(button, QSize(16, 15), drawUpper);
}

QIcon lowerToolBarIcon(LowerButton button) {
    return makeIcon(button, QSize(50, 14), drawLower);
}
