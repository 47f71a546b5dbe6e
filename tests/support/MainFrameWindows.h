#pragma once
// The main window as the window tests open it: shown at a place of the screen with its
// panels beside the view, the meshes and the ground from the repository's data folder
// (TARVIK_DATA_DIR, passed by the build).

#include "app/CMainFrame.h"
#include "view/CTarvikView.h"

#include <QPoint>
#include <QRect>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>

// Null when the window never showed. `dataFolder` stands in for the repository's. The panels
// show once the main window has its place: it returns when they have.
inline std::unique_ptr<CMainFrame> openMainFrame(SettingsStore& settings, Prompter& prompter,
                                                 QPoint at = {20, 20},
                                                 const std::string& dataFolder = TARVIK_DATA_DIR) {
    auto frame = std::make_unique<CMainFrame>(settings, prompter, dataFolder);
    frame->move(at);
    QSignalSpy placed(frame->view(), &CTarvikView::panelsPlaced);
    frame->show();
    if (!QTest::qWaitForWindowExposed(frame.get()) || !(placed.count() > 0 || placed.wait(10000)))
        return nullptr;
    return frame;
}

// The view's rectangle on the screen, which the panels are placed beside.
inline QRect viewScreenRect(const QWidget* view) {
    return QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
}
