#include "app/CMainFrame.h"

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    resize(440, 480);
    setWindowTitle(" - Tarvik");
}
