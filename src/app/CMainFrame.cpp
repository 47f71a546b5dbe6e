#include "app/CMainFrame.h"

#include "app/CSplashWindow.h"
#include "app/CommandTable.h"
#include "app/DropRouting.h"
#include "app/FrameDocumentWindows.h"
#include "app/LowerToolBar.h"
#include "app/StatusPane.h"
#include "model/RegistryJoints.h"
#include "motion/CTarvikDoc.h"
#include "motion/PoseSource.h"
#include "motion/SaveOffers.h"
#include "motion/WindowTitle.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/QtFileNames.h"
#include "platform/QtText.h"
#include "platform/WindowPlacing.h"
#include "view/CTarvikView.h"
#include "view/DisplayValues.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QUrl>

CMainFrame::CMainFrame(SettingsStore& settings, Prompter& prompter, const std::string& dataFolder,
                       QWidget* parent)
    : QMainWindow(parent), settings_(settings), prompter_(prompter) {
    resize(440, 480);
    setWindowTitle(toQString(emptyWindowTitle()));
    setAcceptDrops(true);
    view_ = new CTarvikView(settings_, prompter_, this, dataFolder);
    setCentralWidget(view_);
    joints_ = std::make_unique<RegistryJoints>();
    poses_ = std::make_unique<FilePoseSource>();
    documentWindows_ = std::make_unique<FrameDocumentWindows>(*this);
    document_ = std::make_unique<CTarvikDoc>(prompter_, settings_, *joints_, *poses_);
    document_->attachWindows(documentWindows_.get());
    document_->OnNewDocument();
    view_->setDocument(document_.get());
    CTarvikDoc* doc = document_.get();
    savePseCommand = [doc] { doc->OnFileSavePse(); };
    saveKfmCommand = [doc] { doc->OnFileSaveKfm(); };
    createCommands();
    createMenus();
    createToolBars();
    createStatusBar();
    connectView();
    refreshCommands();
    // Accelerators go before the menu bar's mnemonics, as on the system the program came from.
    qApp->installEventFilter(this);
}

CMainFrame::~CMainFrame() {
    // The panels outlive nothing of the document's: they go with the view, before it.
    view_->setDocument(nullptr);
}

QAction* CMainFrame::command(Command id) const {
    return commands_->action(id);
}

void CMainFrame::refreshCommands() {
    if (commands_)
        commands_->refresh();
}

bool CMainFrame::motionLoaded() const {
    return document_ && document_->OnUpdateNeedMotion();
}

void CMainFrame::createStatusBar() {
    messagePane_ = new StatusPane("Ready");
    statusBar()->addWidget(messagePane_, 1);
    // The Kana pane shows a blank. The Caps, Num and Scroll Lock panes show their texts only
    // while the lock is on, and Qt does not tell the lock states: they are left out, since
    // blank room there would cut the camera text at the window's opening width.
    auto* kana = new QLabel(" ");
    kana->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusBar()->addPermanentWidget(kana);
}

void CMainFrame::connectView() {
    const std::pair<PlayButton, void (CTarvikView::*)()> play[] = {
        {PlayButton::Play, &CTarvikView::OnPlay},
        {PlayButton::Pause, &CTarvikView::OnPause},
        {PlayButton::Stop, &CTarvikView::OnStop},
        {PlayButton::Rewind, &CTarvikView::OnRewind},
        {PlayButton::FastForward, &CTarvikView::OnFastForward}};
    for (const auto& [button, handler] : play)
        connect(lowerToolBar_->action(button), &QAction::triggered, view_, handler);
    connect(view_, &CTarvikView::panelsChanged, this, &CMainFrame::refreshCommands);
    // Each panel goes to the top as it is placed; the splash stays over them while it shows, and
    // a box waiting for its answer (one a file named at start gave, say) over everything.
    connect(view_, &CTarvikView::panelsPlaced, this, [] {
        if (CSplashWindow* splash = CSplashWindow::current())
            splash->raise();
        if (QWidget* box = QApplication::activeModalWidget())
            box->raise();
    });
    connect(view_, &CTarvikView::displayChanged, this, &CMainFrame::refreshCommands);
    connect(view_, &CTarvikView::playingChanged, this, &CMainFrame::refreshCommands);
}

void CMainFrame::SetStatusText(const QString& text) {
    messagePane_->setStatus(text);
}

QString CMainFrame::statusText() const {
    return messagePane_->status();
}

void CMainFrame::OnViewLowerToolBar() {
    lowerToolBar_->setVisible(!lowerToolBar_->isVisibleTo(this));
    refreshCommands();
}

QAction* CMainFrame::acceleratorOverMenu(const QKeyEvent& event) const {
    if (!(event.modifiers() & Qt::AltModifier) || !commands_)
        return nullptr;
    const QKeySequence keys(event.keyCombination());
    QAction* command = commands_->actionWithShortcut(keys);
    if (!command)
        return nullptr;
    for (QAction* menu : menuBar()->actions())
        if (QKeySequence::mnemonic(menu->text()) == keys)
            return command;
    return nullptr;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return QMainWindow::eventFilter(watched, event);
    QAction* command = acceleratorOverMenu(*static_cast<QKeyEvent*>(event));
    if (!command)
        return QMainWindow::eventFilter(watched, event);
    // Taken from the shortcuts, where the mnemonic would make it ambiguous, and from the
    // widget the key went to: a greyed command swallows its key.
    event->accept();
    if (type == QEvent::KeyPress && command->isEnabled())
        command->trigger();
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Playback never holds the window: closing ends it first.
    view_->StopIfPlaying();
    if (!offerToSaveEdited(prompter_, OfferingAction::CloseMainWindow,
                           {savePseCommand, saveKfmCommand})) {
        event->ignore();
        return;
    }
    editedWorkReplaced();
    event->accept();
    emit frameClosed();
}

void CMainFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        view_->StopIfPlaying();
    QMainWindow::changeEvent(event);
}

// The panels follow the main window's moves; its resizes reach them through the view's.
void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    view_->DockPanelsSoon();
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownBefore_)
        return;
    shownBefore_ = true;
    // The status line keeps its height from now on, whatever its text. The room of its second
    // line came from the view: at the opening size the view keeps a height of even pixels,
    // which the movie encoders that share one colour sample between two rows need, so that
    // every one of them is offered there.
    QStatusBar* bar = statusBar();
    bar->setFixedHeight(bar->height() + (view_->height() % 2));
}

void CMainFrame::showAtStart() {
    // The top-left corner of the screen leaves the panels the most room beside the view; a
    // window manager left to choose puts the window where the panels go.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QPoint corner = screen->availableGeometry().topLeft();
        const ScreenPoint at{corner.x(), corner.y()};
        moveFrameTo(*this, at, nullptr, [this, at] { moveFrameTo(*this, at, nullptr, {}); });
    }
    show();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths.push_back(url.isLocalFile() ? urlFileName(url) : toStdString(url.toString()));
    event->acceptProposedAction();
    OnDropFiles(paths);
}

void CMainFrame::OnDropFiles(const std::vector<std::string>& paths) {
    switch (routeDroppedFiles(paths, MidDropIsLed != 0)) {
    case DropAction::Nothing:
        return;
    case DropAction::OpenKfm:
        view_->OpenKfmFile(paths.front());
        view_->CopyMwcText();
        return;
    case DropAction::Sound:
        view_->DropSoundFile(paths.front());
        return;
    case DropAction::Led:
        view_->DropLedFile(paths.front());
        return;
    case DropAction::Unknown:
        prompter_.message("Unknown File Type", MessageIcon::Stop);
        return;
    }
}

bool CMainFrame::OpenNamedFile(const std::string& path) {
    const std::string extension = toLowerAscii(extensionOf(path));
    if (extension == ".kfm") {
        OnDropFiles({path});
        return true;
    }
    if (extension == ".pse") {
        document_->OpenPseFile(path);
        return true;
    }
    return false;
}
