/*
 * Paints the robot in a fixed 170 by 140 design space scaled onto the given area. Parts are
 * painted from far to near: the far legs in the darker colour, then the tail, the body with its
 * three back lamps, the near legs and the head. One sine of phase drives the legs, the tail and
 * the ear, and phase also picks the lit lamp.
 */
#include "app/RobotPicture.h"

#include <QPainterPath>
#include <QtMath>

namespace {

// With swing zero the thigh points straight down (90 degrees, y growing downward); the shin turns
// back by 0.6 of the swing, so swing 18 gives a thigh at 108 and a shin at 79.2 degrees.
void drawLeg(QPainter& p, QPointF hip, double swing, const QColor& color) {
    const double upper = 26, lower = 24;
    const double a = qDegreesToRadians(90.0 + swing);
    const QPointF knee = hip + QPointF(std::cos(a) * upper, std::sin(a) * upper);
    const double b = qDegreesToRadians(90.0 - swing * 0.6);
    const QPointF paw = knee + QPointF(std::cos(b) * lower, std::sin(b) * lower);
    p.setPen(QPen(color, 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(hip, knee);
    p.setPen(QPen(color.darker(115), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(knee, paw);
    p.setPen(Qt::NoPen);
    p.setBrush(color.darker(140));
    p.drawEllipse(paw + QPointF(2, 0), 7, 4);
}

} // namespace

void drawRobotPicture(QPainter& p, const QRectF& area, double phase) {
    p.save();
    p.translate(area.topLeft());
    // An area of 340 by 280 doubles every design coordinate.
    p.scale(area.width() / 170.0, area.height() / 140.0);
    p.setRenderHint(QPainter::Antialiasing, true);

    const QColor gold(212, 175, 55);
    const QColor dark(150, 120, 40);
    // The swing runs from -18 to 18 degrees: phase 0.25 gives 18, and phase 0.75 gives -18.
    const double swing = 18.0 * std::sin(phase * 2.0 * M_PI);

    // The legs swing in diagonal pairs: far front (x 112) with near back (x 56), and far back with
    // near front.
    drawLeg(p, QPointF(52, 70), -swing, dark);
    drawLeg(p, QPointF(112, 70), swing, dark);

    // Tail
    QPainterPath tail;
    tail.moveTo(40, 56);
    tail.quadTo(20, 40 + swing * 0.5, 12, 22 + swing * 0.5);
    p.setPen(QPen(gold.darker(110), 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tail);

    // Body with its back lamps
    p.setPen(QPen(QColor(90, 70, 20), 1.5));
    p.setBrush(gold);
    p.drawRoundedRect(QRectF(38, 44, 90, 36), 16, 16);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        // Lamp index is int(phase times 3) mod 3: phase 0.5 lights the middle lamp, and phase 1.0
        // wraps back to the first.
        p.setBrush(i == static_cast<int>(phase * 3) % 3 ? QColor(80, 220, 255)
                                                        : QColor(40, 90, 120));
        p.drawEllipse(QPointF(66 + i * 14, 50), 4, 3);
    }

    drawLeg(p, QPointF(56, 74), swing, gold);
    drawLeg(p, QPointF(116, 74), -swing, gold);

    // Neck, head, mouth, ears
    p.setPen(QPen(QColor(90, 70, 20), 1.5));
    p.setBrush(gold.darker(105));
    p.drawRoundedRect(QRectF(118, 30, 14, 22), 5, 5);
    p.setBrush(gold);
    p.drawRoundedRect(QRectF(116, 6, 44, 32), 12, 12);
    p.setBrush(gold.darker(120));
    p.drawRoundedRect(QRectF(140, 30, 24, 10), 4, 4);
    p.setBrush(dark);
    p.drawPolygon(QPolygonF({QPointF(120, 10), QPointF(112, -2 + swing * 0.2), QPointF(130, 6)}));
    p.setBrush(QColor(20, 20, 20));
    p.drawEllipse(QPointF(148, 18), 4, 4);
    p.setBrush(QColor(255, 80, 80));
    p.drawEllipse(QPointF(149, 17), 1.5, 1.5);
    // The restore undoes the translate, scale, pens and brushes, so the caller's painter comes
    // back as it was.
    p.restore();
}
