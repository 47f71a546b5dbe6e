#include "app/CTarvikApp.h"

#include "app/CMainFrame.h"
#include "app/CSplashWindow.h"
#include "motion/WindowTitle.h"
#include "platform/QtPrompter.h"
#include "platform/QtSettingsStore.h"
#include "platform/QtText.h"
#include "platform/SystemSoundDevice.h"
#include "view/CTarvikView.h"

#include <QStringList>

namespace {

// The switches that start the program without its splash.
bool wantsSplash(const QStringList& arguments) {
    for (const QString& argument : arguments.mid(1)) {
        const QString option = argument.toLower();
        for (const char* name : {"nologo", "embedding"})
            if (option == QString("-") + name || option == QString("/") + name ||
                option == QString("--") + name)
                return false;
    }
    return true;
}

} // namespace

CTarvikApp::CTarvikApp(int& argc, char** argv) : QApplication(argc, argv) {
    setOrganizationName("Tolq Corporation");
    setApplicationName("Tarvik");
}

CTarvikApp::~CTarvikApp() {
    mainFrame_.reset();
}

bool CTarvikApp::InitInstance() {
    CSplashWindow::EnableSplash(wantsSplash(arguments()));
    settings_ = std::make_unique<QtSettingsStore>();
    prompter_ = std::make_unique<QtPrompter>();
    sound_ = std::make_unique<SystemSoundDevice>();
    mainFrame_ = std::make_unique<CMainFrame>(*settings_, *prompter_);
    // Before the window shows: the panels are made then.
    mainFrame_->view()->setSoundDevice(sound_.get());
    prompter_->setParent(mainFrame_.get());
    // The program ends with its main window, whatever panels are still shown.
    connect(mainFrame_.get(), &CMainFrame::frameClosed, this, &QCoreApplication::quit,
            Qt::QueuedConnection);
    mainFrame_->show();
    CSplashWindow::ShowSplash(mainFrame_.get());
    mainFrame_->setWindowTitle(toQString(emptyWindowTitle()));
    for (const QString& argument : arguments().mid(1))
        if (!argument.startsWith('-') && mainFrame_->OpenNamedFile(argument.toStdString()))
            break;
    return true;
}

bool CTarvikApp::notify(QObject* receiver, QEvent* event) {
    if (CSplashWindow::PreTranslateSplashMessage(receiver, event))
        return true;
    return QApplication::notify(receiver, event);
}
