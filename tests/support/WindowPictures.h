#pragma once
// Pictures the window tests leave for a person to look at, in the build's test-artifacts
// folder (TARVIK_ARTIFACT_DIR, passed by the build).

#include <QDir>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>
#include <QWidget>

// Our windows only, each at its place on the screen, frames included where there are any:
// other tests may share the X server, so the screen itself is not grabbed.
inline QImage pictureOfWindows(const QList<QWidget*>& windows) {
    QRect area;
    for (QWidget* window : windows)
        if (window->isVisible())
            area |= window->frameGeometry();
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    for (QWidget* window : windows)
        if (window->isVisible())
            painter.drawPixmap(window->geometry().topLeft() - area.topLeft(), window->grab());
    return picture;
}

// Each desktop a test runs on (TARVIK_TEST_DESKTOP, set by the build) keeps its pictures apart.
inline bool saveTestPicture(const QImage& picture, const QString& fileName) {
    QString folder = TARVIK_ARTIFACT_DIR;
    if (const QString desktop = qEnvironmentVariable("TARVIK_TEST_DESKTOP"); !desktop.isEmpty())
        folder += "/" + desktop;
    return QDir().mkpath(folder) && picture.save(folder + "/" + fileName);
}
