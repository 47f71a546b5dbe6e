#include "app/CTarvikApp.h"

#include "app/CMainFrame.h"

CTarvikApp::CTarvikApp(int& argc, char** argv) : QApplication(argc, argv) {
    setOrganizationName("Tolq Corporation");
    setApplicationName("Tarvik");
}

CTarvikApp::~CTarvikApp() = default;

bool CTarvikApp::InitInstance() {
    mainFrame_ = std::make_unique<CMainFrame>();
    mainFrame_->show();
    return true;
}
