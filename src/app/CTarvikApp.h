#pragma once
// The application object: start-up and the main window's life.

#include <QApplication>
#include <memory>

class CMainFrame;

class CTarvikApp : public QApplication {
    Q_OBJECT
public:
    CTarvikApp(int& argc, char** argv);
    ~CTarvikApp() override;

    // Builds and shows the main window; false when start-up failed.
    bool InitInstance();
    CMainFrame* mainFrame() const { return mainFrame_.get(); }

private:
    std::unique_ptr<CMainFrame> mainFrame_;
};
