#pragma once
// A side view of the four-legged robot, painted for the splash and the about box; `phase`
// (0 to 1) swings the legs and the tail through one step.

#include <QPainter>
#include <QRectF>

void drawRobotPicture(QPainter& painter, const QRectF& area, double phase);
