#include "app/CMainFrame.h"

#include "app/CAboutDlg.h"
#include "app/CSplashWindow.h"
#include "app/CloseOffers.h"
#include "app/DropRouting.h"
#include "app/FrameDocumentWindows.h"
#include "app/LowerToolBar.h"
#include "app/ToolBarImages.h"
#include "model/RegistryJoints.h"
#include "motion/CTarvikDoc.h"
#include "motion/PoseSource.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/QtText.h"
#include "view/CTarvikView.h"
#include "view/DisplayValues.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

CMainFrame::CMainFrame(SettingsStore& settings, Prompter& prompter, const std::string& dataFolder,
                       QWidget* parent)
    : QMainWindow(parent), settings_(settings), prompter_(prompter) {
    resize(440, 480);
    setWindowTitle(" - Tarvik");
    setAcceptDrops(true);
    view_ = new CTarvikView(settings_, prompter_, this, dataFolder);
    setCentralWidget(view_);
    createMenus();
    createToolBars();
    createStatusBar();
    connectView();
    joints_ = std::make_unique<RegistryJoints>();
    poses_ = std::make_unique<FilePoseSource>();
    documentWindows_ = std::make_unique<FrameDocumentWindows>(*this);
    document_ = std::make_unique<CTarvikDoc>(prompter_, settings_, *joints_, *poses_);
    document_->attachWindows(documentWindows_.get());
    document_->OnNewDocument();
    view_->setDocument(document_.get());
    connectDocument();
}

CMainFrame::~CMainFrame() {
    // The panels outlive nothing of the document's: they go with the view, before it.
    view_->setDocument(nullptr);
    // The lower bar is program-wide; nobody may reach it once its window is gone.
    LowerToolBar = nullptr;
}

void CMainFrame::connectDocument() {
    CTarvikDoc* doc = document_.get();
    // Each command may load a motion, which enables the exports.
    auto run = [this](QAction* action, std::function<void()> command) {
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, [this, command] {
            command();
            refreshMotionCommands();
        });
    };
    run(commands_.value("OpenKfm"), [doc] { doc->OnFileOpenKfm(); });
    run(commands_.value("SaveKfm"), [doc] { doc->OnFileSaveKfm(); });
    run(commands_.value("OpenPse"), [doc] { doc->OnFileOpenPse(); });
    run(commands_.value("SavePse"), [doc] { doc->OnFileSavePse(); });
    run(commands_.value("ExportMtnAll"), [doc] { doc->OnExportMtnAll(); });
    run(commands_.value("ExportMtnHead"), [doc] { doc->OnExportMtnHead(); });
    run(commands_.value("ExportMtnLegs"), [doc] { doc->OnExportMtnLegs(); });
    run(commands_.value("ExportMtnTail"), [doc] { doc->OnExportMtnTail(); });
    run(commands_.value("ExportMtnMouth"), [doc] { doc->OnExportMtnMouth(); });
    run(commands_.value("ExportMtnEars"), [doc] { doc->OnExportMtnEars(); });
    savePseCommand = [doc] { doc->OnFileSavePse(); };
    saveKfmCommand = [doc] { doc->OnFileSaveKfm(); };
    refreshMotionCommands();
}

void CMainFrame::refreshMotionCommands() {
    const bool loaded = document_ && document_->OnUpdateNeedMotion();
    for (const char* name : {"ExportMtnAll", "ExportMtnHead", "ExportMtnLegs", "ExportMtnTail",
                             "ExportMtnMouth", "ExportMtnEars"})
        commands_.value(name)->setEnabled(loaded);
}

QAction* CMainFrame::addCommand(QMenu* menu, const QString& name, const QString& text,
                                bool enabled) {
    QString shown = text;
    // The mnemonic is written "(&O)" after the text; Qt marks it the same way.
    QAction* action = menu->addAction(shown);
    action->setObjectName(name);
    action->setEnabled(enabled);
    commands_.insert(name, action);
    return action;
}

void CMainFrame::createMenus() {
    QMenu* file = menuBar()->addMenu("File(&F)");
    addCommand(file, "OpenKfm", "Open Kfm(&O)");
    addCommand(file, "SaveKfm", "Save Kfm(&S)");
    file->addSeparator();
    addCommand(file, "OpenPse", "Open Pse(&I)");
    addCommand(file, "SavePse", "Save Pse(&P)");
    file->addSeparator();
    addCommand(file, "ExportMtnAll", "Export Mtn All(&A)");
    addCommand(file, "ExportMtnHead", "Export Mtn Head(&H)");
    addCommand(file, "ExportMtnLegs", "Export Mtn Legs(&L)");
    addCommand(file, "ExportMtnTail", "Export Mtn Tail(&T)");
    addCommand(file, "ExportMtnMouth", "Export Mtn Mouth(&J)");
    addCommand(file, "ExportMtnEars", "Export Mtn Ears(&E)");
    file->addSeparator();
    addCommand(file, "ExportAllSortOfMtn", "Export All sort of Mtn(&X)")
        ->setShortcut(QKeySequence("Alt+A"));
    addCommand(file, "InstallMotion", "Install Motion(&I)");
    addCommand(file, "SymmetricConvert", "Symmetric Convert(&Y)");
    addCommand(file, "MakeMtnsFromKfms", "Make Mtns from Kfms(&K)")
        ->setShortcut(QKeySequence("Alt+C"));
    file->addSeparator();
    addCommand(file, "ExportMarkedMidi", "Export Marked MIDI(&K)");
    addCommand(file, "ExportMotionCsv", "Export Motion as CSV(&V)");
    file->addSeparator();
    addCommand(file, "SaveScreenImage", "Save Screen Image(&B)");
    addCommand(file, "SaveMotionMovie", "Save Motion Movie(&M)");
    file->addSeparator();
    addCommand(file, "OpenBallMotion", "Open Ball Motion(&R)");
    addCommand(file, "OpenCameraMotion", "Open Camera Motion(&C)");
    file->addSeparator();
    connect(addCommand(file, "Exit", "Exit(&X)", true), &QAction::triggered, this, &QWidget::close);

    QMenu* viewMenu = menuBar()->addMenu("View(&V)");
    QAction* toolBar = addCommand(viewMenu, "ToolBar", "Tool Bar(&T)", true);
    QAction* statusBarItem = addCommand(viewMenu, "StatusBar", "Status Bar(&S)", true);
    QAction* lowerBar = addCommand(viewMenu, "LowerToolBar", "Lower Tool Bar(&L)", true);
    for (QAction* a : {toolBar, statusBarItem, lowerBar}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    viewMenu->addSeparator();
    addCommand(viewMenu, "JumpToUserViewPoint", "Jump to User View Point(&J)");
    addCommand(viewMenu, "RecordUserViewPoint", "Record User View Point(&R)");
    addCommand(viewMenu, "HomePosition", "Home Position(&H)");
    viewMenu->addSeparator();
    QMenu* model = viewMenu->addMenu("Model(&M)");
    addCommand(model, "Wireframe", "Wireframe(&W)")->setShortcut(QKeySequence("Alt+W"));
    addCommand(model, "Shade", "Shade(&S)")->setShortcut(QKeySequence("Alt+S"));
    model->addSeparator();
    addCommand(model, "LowPolygonModel", "Lower Polygon model(&L)");
    addCommand(model, "HighQualityModel", "High Quality Model (&H)");
    QMenu* color = viewMenu->addMenu("Color(&C)");
    addCommand(color, "ColorTarvik", "&Tarvik");
    addCommand(color, "ColorGold", "&Gold");
    addCommand(color, "ColorSilver", "&Silver");
    addCommand(color, "ColorBlack", "&Black");
    addCommand(color, "ColorWhite", "&White");
    addCommand(color, "ColorOrange", "&Orange");
    addCommand(color, "ColorUser", "&User ");
    color->addSeparator();
    addCommand(color, "SetUserColor", "Set User Color(&C)");
    addCommand(color, "SetBackgroundColor", "Set Background Color(&B)");
    QMenu* ground = viewMenu->addMenu("Ground(&G)");
    addCommand(ground, "GroundNone", "None(&N)");
    addCommand(ground, "GroundWireframe", "Wireframe(&W)");
    addCommand(ground, "GroundSolid", "Solid(&S)");
    addCommand(ground, "GroundTexture", "Texture(&T)");
    ground->addSeparator();
    addCommand(ground, "SetGroundColor", "Set Ground Color(&C)");
    viewMenu->addSeparator();
    addCommand(viewMenu, "TwinKorus", "Twin KORUs(&2)");
    addCommand(viewMenu, "Set2ndKoru", "Set 2nd KORU (&E)");
    addCommand(viewMenu, "ThirdKoru", "3rd KORU (&3)");
    viewMenu->addSeparator();
    addCommand(viewMenu, "PinkBall", "PinkBall(&B)");
    addCommand(viewMenu, "EnableSpotlight", "Enable Spotlight(&L)");

    QMenu* window = menuBar()->addMenu("Window(&W)");
    const std::pair<const char*, const char*> panelItems[] = {
        {"MotionControl", "Motion Control(&M)"},
        {"PoseControl", "Pose Control(&P)"},
        {"ContentsControl", "Contents Control(&C)"}};
    for (const auto& [name, text] : panelItems)
        addCommand(window, name, text, true)->setCheckable(true);
    window->addSeparator();
    addCommand(window, "MoveWindowsTogether", "Move Windows Together(&T)", true)
        ->setCheckable(true);

    QMenu* help = menuBar()->addMenu("Help(&H)");
    // No help file is part of this program.
    addCommand(help, "HelpTopics", "&Help Topics");
    help->addSeparator();
    connect(addCommand(help, "About", "Version(Tarvik) (&A)...", true), &QAction::triggered, this,
            [this] {
                CAboutDlg about(this);
                about.exec();
            });

    connect(toolBar, &QAction::toggled, this, [this](bool on) { upperToolBar_->setVisible(on); });
    connect(statusBarItem, &QAction::toggled, this,
            [this](bool on) { statusBar()->setVisible(on); });
    connect(lowerBar, &QAction::triggered, this, &CMainFrame::OnViewLowerToolBar);
}

void CMainFrame::createToolBars() {
    upperToolBar_ = addToolBar("Tool Bar");
    upperToolBar_->setObjectName("ToolBar");
    upperToolBar_->setIconSize(QSize(16, 15));
    struct Button {
        UpperButton picture;
        const char* command;
        const char* prompt;
        const char* tip;
    };
    // Status prompts and tool tips as the program has always shown them.
    const Button buttons[] = {
        {UpperButton::OpenKfm, "OpenKfm", "Open Kfm File", "Open Kfm File"},
        {UpperButton::OpenPse, "OpenPse", "Open Pse File", "Open Pse File"},
        {UpperButton::SaveKfm, "SaveKfm", "Save Kfm", "Save Kfm"},
        {UpperButton::SavePse, "SavePse", "Save Pse", "Save Pse"},
        {UpperButton::ExportAll, "ExportMtnAll", "Export All mtn", "Export All mtn"},
        {UpperButton::ExportHead, "ExportMtnHead", "Export Head mtn", "Export Head mtn"},
        {UpperButton::ExportLegs, "ExportMtnLegs", "Export Legs mtnn", "Export Legs mtn"},
        {UpperButton::ExportTail, "ExportMtnTail", "Export Tail mtn", "Export Tail mtn"},
        {UpperButton::ExportMouth, "ExportMtnMouth", "Export Mouth mtn", "Export Mouth mtn"},
        {UpperButton::ExportEars, "ExportMtnEars", "Export Ears mtn", "Export Ears mtn"},
        {UpperButton::TwinKorus, "TwinKorus", "View Twin KORU!", "View Twin KORU!"},
        {UpperButton::JumpToUserViewPoint, "JumpToUserViewPoint", "Jump To User View Point",
         "Jump To User View Point"},
        {UpperButton::HomePosition, "HomePosition", "Go Home Position", "Go Home Postiion"},
        {UpperButton::PinkBall, "PinkBall", "Show Pink Ball", "Show Pink Ball"},
        {UpperButton::Spotlight, "EnableSpotlight", "SpotLight", "SpotLight"},
        {UpperButton::Help, "HelpTopics", "List Help topics", "Help Topics"}};
    for (const Button& b : buttons) {
        QAction* action = commands_.value(b.command);
        action->setIcon(upperToolBarIcon(b.picture));
        action->setStatusTip(b.prompt);
        action->setToolTip(b.tip);
        const QString name = b.command;
        if (name == "SaveKfm" || name == "TwinKorus" || name == "HelpTopics")
            upperToolBar_->addSeparator();
        upperToolBar_->addAction(action);
    }
    // Menu items show the prompt in the status bar too, but not their icons.
    for (QAction* action : commands_)
        action->setIconVisibleInMenu(false);

    LowerToolBar = new CLowerToolBar(this);
    addToolBar(Qt::BottomToolBarArea, LowerToolBar);
    for (PlayButton button : {PlayButton::Play, PlayButton::Pause, PlayButton::Stop,
                              PlayButton::Rewind, PlayButton::FastForward})
        LowerToolBar->setButtonEnabled(button, false);
    connect(LowerToolBar, &QToolBar::visibilityChanged, this,
            [this](bool visible) { commands_.value("LowerToolBar")->setChecked(visible); });
}

void CMainFrame::createStatusBar() {
    messagePane_ = new QLabel("Ready");
    statusBar()->addWidget(messagePane_, 1);
    // Kana, Caps Lock, Num Lock and Scroll Lock: their texts show while the lock is on, and
    // Qt does not tell the lock states, so the panes keep their place blank.
    for (const char* text : {" ", "CAP", "NUM", "SCRL"}) {
        auto* pane = new QLabel(QString(text).size() > 1 ? QString() : QString(text));
        pane->setMinimumWidth(QFontMetrics(pane->font()).horizontalAdvance(text) + 8);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addPermanentWidget(pane);
    }
}

void CMainFrame::connectView() {
    const std::pair<PlayButton, void (CTarvikView::*)()> play[] = {
        {PlayButton::Play, &CTarvikView::OnPlay},
        {PlayButton::Pause, &CTarvikView::OnPause},
        {PlayButton::Stop, &CTarvikView::OnStop},
        {PlayButton::Rewind, &CTarvikView::OnRewind},
        {PlayButton::FastForward, &CTarvikView::OnFastForward}};
    for (const auto& [button, handler] : play)
        connect(LowerToolBar->action(button), &QAction::triggered, view_, handler);
    auto* space = new QAction(this);
    space->setShortcut(QKeySequence(Qt::Key_Space));
    space->setShortcutContext(Qt::WindowShortcut);
    connect(space, &QAction::triggered, view_, &CTarvikView::OnPlay);
    addAction(space);

    connect(commands_.value("MotionControl"), &QAction::triggered, view_,
            &CTarvikView::OnWindowMotionControl);
    connect(commands_.value("PoseControl"), &QAction::triggered, view_,
            &CTarvikView::OnWindowPoseControl);
    connect(commands_.value("ContentsControl"), &QAction::triggered, view_,
            &CTarvikView::OnWindowContentsControl);
    connect(commands_.value("MoveWindowsTogether"), &QAction::triggered, view_,
            &CTarvikView::OnMoveWindowsTogether);
    connect(view_, &CTarvikView::panelsChanged, this, &CMainFrame::refreshWindowMenu);
    connect(view_, &CTarvikView::playingChanged, this, &CMainFrame::refreshPlayState);
    refreshWindowMenu();
}

void CMainFrame::refreshPlayState(bool playing) {
    commands_.value("Exit")->setEnabled(!playing);
}

void CMainFrame::refreshWindowMenu() {
    // The check mark follows the flag; a choice made by a user click is undone if the flag
    // did not follow it.
    commands_.value("MotionControl")->setChecked(view_->motionControlShown());
    commands_.value("PoseControl")->setChecked(view_->poseControlShown());
    commands_.value("ContentsControl")->setChecked(view_->contentsControlShown());
    commands_.value("MoveWindowsTogether")->setChecked(view_->moveWindowsTogether());
}

void CMainFrame::SetStatusText(const QString& text) {
    messagePane_->setText(text);
}

void CMainFrame::OnViewLowerToolBar() {
    LowerToolBar->setVisible(!LowerToolBar->isVisible());
    commands_.value("LowerToolBar")->setChecked(LowerToolBar->isVisible());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!closeEnabled_ || view_->isPlaying()) {
        event->ignore();
        return;
    }
    offerSavesBeforeClose(prompter_, savePseCommand, saveKfmCommand);
    event->accept();
    emit frameClosed();
}

void CMainFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        view_->StopIfPlaying();
    QMainWindow::changeEvent(event);
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    view_->DockPanels();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths.push_back(toStdString(url.isLocalFile() ? url.toLocalFile() : url.toString()));
    event->acceptProposedAction();
    OnDropFiles(paths);
}

void CMainFrame::OnDropFiles(const std::vector<std::string>& paths) {
    switch (routeDroppedFiles(paths, MidDropIsLed != 0)) {
    case DropAction::Nothing:
        return;
    case DropAction::OpenKfm:
        view_->OpenKfmFile(toQString(paths.front()));
        view_->CopyMwcText();
        refreshMotionCommands();
        return;
    case DropAction::Sound:
        view_->DropSoundFile(toQString(paths.front()));
        return;
    case DropAction::Led:
        view_->DropLedFile(toQString(paths.front()));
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
