#pragma once
// The application object: start-up, the main window's life, and the splash's first look
// at every key and mouse press.

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class Prompter;
class QtPrompter;
class QtSettingsStore;
class SoundDevice;

class CTarvikApp : public QApplication {
    Q_OBJECT
public:
    CTarvikApp(int& argc, char** argv);
    ~CTarvikApp() override;

    // Builds and shows the main window; false when start-up failed.
    bool InitInstance();
    // Once the event loop has ended: the main window goes, and whatever it kept of the
    // settings as it went that could not be kept is told.
    void ExitInstance();
    CMainFrame* mainFrame() const { return mainFrame_.get(); }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    // The box opens from a queued call: not inside whatever made the choice, nor before the
    // main window is up.
    void tellOfSettings(const std::string& text);
    void showSettingsNotice();

    // The command line as its bytes, once Qt has taken its own switches out: a file's name
    // is its bytes, which Qt's text of it would not keep.
    std::vector<std::string> arguments_;
    std::unique_ptr<QtSettingsStore> settings_;
    std::unique_ptr<QtPrompter> prompter_;
    // The preview's sound, for the whole run; outlives the main window and its panels.
    std::unique_ptr<SoundDevice> sound_;
    std::unique_ptr<CMainFrame> mainFrame_;
    std::string settingsNotice_;
    bool quitting_ = false;
};
