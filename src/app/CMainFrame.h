#pragma once
// The main window: the menus, the upper tool bar, the lower play tool bar, the status bar,
// the 3-D view in the middle, dropped files and the offers to save before closing.

#include "app/Command.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CLowerToolBar;
class CTarvikDoc;
class CommandTable;
class FilePoseSource;
class FrameDocumentWindows;
class RegistryJoints;
class CTarvikView;
class Prompter;
class QAction;
class QKeyEvent;
class StatusPane;
class QToolBar;
class SettingsStore;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // `dataFolder` holds the meshes and the ground texture; empty: the one beside the program.
    CMainFrame(SettingsStore& settings, Prompter& prompter, const std::string& dataFolder = {},
               QWidget* parent = nullptr);
    ~CMainFrame() override;

    CTarvikView* view() const { return view_; }
    CTarvikDoc* document() const { return document_.get(); }

    void SetStatusText(const QString& text);
    QString statusText() const;
    // The action of a menu item, tool-bar button or accelerator.
    QAction* command(Command id) const;
    // Brings every command's enabled and checked state in line with what it follows; run after
    // every command and whenever the document, the view or a bar reports a change.
    void refreshCommands();
    QToolBar* upperToolBar() const { return upperToolBar_; }
    // The lower play tool bar; the view sets its buttons. Null only while the window is built.
    CLowerToolBar* lowerToolBar() const { return lowerToolBar_; }

    // Routes the paths of one drop by their extension.
    void OnDropFiles(const std::vector<std::string>& paths);
    // A file named on the command line: a keyframe motion opens as a dropped one does, a pose
    // as Open Pse opens it; false for any other file.
    bool OpenNamedFile(const std::string& path);
    // Shows the window where the program starts it, before its panels show beside it.
    void showAtStart();
    void OnViewLowerToolBar();

    // The commands the save offers run: the document's Save Pse and Save Kfm.
    std::function<void()> savePseCommand;
    std::function<void()> saveKfmCommand;

signals:
    // The window closed; the panels are top-level windows of their own and stay open.
    void frameClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The rows of every command (CMainFrameCommands.cpp).
    void createCommands();
    void createMenus();
    void createToolBars();
    void createStatusBar();
    void connectView();
    bool motionLoaded() const;
    // The command whose accelerator the key event is and which a menu title's mnemonic also
    // claims (Alt+W: Wireframe and the Window menu); null for any other key.
    QAction* acceleratorOverMenu(const QKeyEvent& event) const;

    SettingsStore& settings_;
    Prompter& prompter_;
    CTarvikView* view_ = nullptr;
    std::unique_ptr<RegistryJoints> joints_;
    std::unique_ptr<FilePoseSource> poses_;
    std::unique_ptr<FrameDocumentWindows> documentWindows_;
    std::unique_ptr<CTarvikDoc> document_;
    CommandTable* commands_ = nullptr;
    QToolBar* upperToolBar_ = nullptr;
    CLowerToolBar* lowerToolBar_ = nullptr;
    StatusPane* messagePane_ = nullptr;
    bool shownBefore_ = false;
};
