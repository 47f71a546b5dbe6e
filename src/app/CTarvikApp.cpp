#include "app/CTarvikApp.h"

#include "app/CMainFrame.h"
#include "app/CSplashWindow.h"
#include "motion/WindowTitle.h"
#include "platform/Paths.h"
#include "platform/QtPrompter.h"
#include "platform/QtSettingsStore.h"
#include "platform/QtText.h"
#include "platform/SystemSoundDevice.h"
#include "view/CTarvikView.h"

#include <QTimer>

#include <utility>

namespace {

// The switches that start the program without its splash.
bool wantsSplash(const std::vector<std::string>& arguments) {
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string option = toLowerAscii(arguments[i]);
        for (const char* name : {"nologo", "embedding"})
            if (option == std::string("-") + name || option == std::string("/") + name ||
                option == std::string("--") + name)
                return false;
    }
    return true;
}

} // namespace

CTarvikApp::CTarvikApp(int& argc, char** argv)
    : QApplication(argc, argv), arguments_(argv, argv + argc) {
    setOrganizationName("Tolq Corporation");
    setApplicationName("Tarvik");
}

CTarvikApp::~CTarvikApp() {
    mainFrame_.reset();
}

bool CTarvikApp::InitInstance() {
    CSplashWindow::EnableSplash(wantsSplash(arguments_));
    settings_ = std::make_unique<QtSettingsStore>(
        [this](const std::string& text) { tellOfSettings(text); });
    prompter_ = std::make_unique<QtPrompter>();
    sound_ = std::make_unique<SystemSoundDevice>();
    mainFrame_ = std::make_unique<CMainFrame>(*settings_, *prompter_);
    // Before the window shows: the panels are made then.
    mainFrame_->view()->setSoundDevice(sound_.get());
    prompter_->setParent(mainFrame_.get());
    connect(this, &QCoreApplication::aboutToQuit, this, [this] { quitting_ = true; });
    // The program ends with its main window, whatever panels are still shown.
    connect(mainFrame_.get(), &CMainFrame::frameClosed, this, &QCoreApplication::quit,
            Qt::QueuedConnection);
    mainFrame_->showAtStart();
    CSplashWindow::ShowSplash(mainFrame_.get());
    mainFrame_->setWindowTitle(toQString(emptyWindowTitle()));
    for (std::size_t i = 1; i < arguments_.size(); ++i)
        if (!arguments_[i].starts_with('-') && mainFrame_->OpenNamedFile(arguments_[i]))
            break;
    return true;
}

void CTarvikApp::ExitInstance() {
    if (prompter_)
        prompter_->setParent(nullptr);
    mainFrame_.reset();
    // What the windows kept as they went, written before what could not be kept is told.
    if (settings_)
        settings_->keep();
    showSettingsNotice();
}

void CTarvikApp::tellOfSettings(const std::string& text) {
    settingsNotice_ = text;
    // Once the loop is ending a box would close as it opened: ExitInstance tells it then.
    QTimer::singleShot(0, this, [this] {
        if (!quitting_)
            showSettingsNotice();
    });
}

void CTarvikApp::showSettingsNotice() {
    if (settingsNotice_.empty() || !prompter_)
        return;
    prompter_->message(std::exchange(settingsNotice_, {}), MessageIcon::Warning);
}

bool CTarvikApp::notify(QObject* receiver, QEvent* event) {
    if (CSplashWindow::PreTranslateSplashMessage(receiver, event))
        return true;
    return QApplication::notify(receiver, event);
}
