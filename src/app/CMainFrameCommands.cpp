// The main window's commands, one row each, and the menus, tool bar and accelerators built
// from them. A command still to be built has a row without `run`: it shows, greyed.
#include "app/CMainFrame.h"

#include "app/CAboutDlg.h"
#include "app/CommandTable.h"
#include "app/LowerToolBar.h"
#include "motion/CTarvikDoc.h"
#include "view/CTarvikView.h"

#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

// A display command's row: its enabled and checked states follow the view's display values;
// a colour or ground item sets its scheme or mode.
CommandRow displayRow(CommandRow row, CTarvikView* view) {
    // The id is copied out so the lambdas below can capture it by value; the row itself is what
    // gets returned.
    const Command id = row.id;
    // A colour item's row brings no run: when colorSchemeOf gives a scheme for the id, run becomes
    // a call to OnColorScheme with it, and it would replace any run the initializer set.
    if (const std::optional<int> scheme = colorSchemeOf(id))
        row.run = [view, scheme] { view->OnColorScheme(*scheme); };
    // Ground items are handled the same way through groundModeOf and OnGround; an id with neither
    // keeps whatever run its initializer gave, or none.
    if (const std::optional<int> mode = groundModeOf(id))
        row.run = [view, mode] { view->OnGround(*mode); };
    // Every display row gets enabled from the view, replacing any it brought, so whether a display
    // item is greyed is decided by displayItem each time the state is read, not here.
    row.enabled = [view, id] { return view->displayItem(id).enabled; };
    // Only ids for which hasCheckMark holds get a checked function; for the rest the row's checked
    // stays as given, here empty.
    if (hasCheckMark(id))
        row.checked = [view, id] { return view->displayItem(id).checked; };
    return row;
}

} // namespace

// Must run after document_ and view_ are set: doc and view are copied by value into the run
// lambdas, so a pointer still null here would stay null in every row.
void CMainFrame::createCommands() {
    // Made here, so createMenus and createToolBars, which fill menus and bars from commands_, can
    // only run after this function.
    commands_ = new CommandTable(this);
    CTarvikDoc* doc = document_.get();
    CTarvikView* view = view_;
    // The export, install and convert commands need a loaded motion.
    const auto needMotion = [this] { return motionLoaded(); };
    using C = Command;
    using B = UpperButton;
    // Each row is one command; designated fields left out keep CommandRow's defaults. Text is the
    // menu item with its mnemonic after &, shortcut the key, picture the upper tool-bar button,
    // and status and tip the status-bar prompt and tool tip. Run, enabled and checked are
    // functions, so needMotion greys the export rows until motionLoaded holds. The View rows test
    // isVisibleTo(this), so a bar counts as shown even while the window itself is not yet shown.
    const CommandRow rows[] = {
        // File
        {.id = C::OpenKfm,
         .name = "OpenKfm",
         .text = "Open Kfm(&O)",
         .picture = B::OpenKfm,
         .status = "Open Kfm File",
         .tip = "Open Kfm File",
         .run = [doc] { doc->OnFileOpenKfm(); }},
        {.id = C::SaveKfm,
         .name = "SaveKfm",
         .text = "Save Kfm(&S)",
         .picture = B::SaveKfm,
         .status = "Save Kfm",
         .tip = "Save Kfm",
         .run = [doc] { doc->OnFileSaveKfm(); }},
        {.id = C::OpenPse,
         .name = "OpenPse",
         .text = "Open Pse(&I)",
         .picture = B::OpenPse,
         .status = "Open Pse File",
         .tip = "Open Pse File",
         .run = [doc] { doc->OnFileOpenPse(); }},
        {.id = C::SavePse,
         .name = "SavePse",
         .text = "Save Pse(&P)",
         .picture = B::SavePse,
         .status = "Save Pse",
         .tip = "Save Pse",
         .run = [doc] { doc->OnFileSavePse(); }},
        {.id = C::ExportMtnAll,
         .name = "ExportMtnAll",
         .text = "Export Mtn All(&A)",
         .picture = B::ExportAll,
         .status = "Export All mtn",
         .tip = "Export All mtn",
         .run = [doc] { doc->OnExportMtnAll(); },
         .enabled = needMotion},
        {.id = C::ExportMtnHead,
         .name = "ExportMtnHead",
         .text = "Export Mtn Head(&H)",
         .picture = B::ExportHead,
         .status = "Export Head mtn",
         .tip = "Export Head mtn",
         .run = [doc] { doc->OnExportMtnHead(); },
         .enabled = needMotion},
        // The prompt's doubled letter is the program's own.
        {.id = C::ExportMtnLegs,
         .name = "ExportMtnLegs",
         .text = "Export Mtn Legs(&L)",
         .picture = B::ExportLegs,
         .status = "Export Legs mtnn",
         .tip = "Export Legs mtn",
         .run = [doc] { doc->OnExportMtnLegs(); },
         .enabled = needMotion},
        {.id = C::ExportMtnTail,
         .name = "ExportMtnTail",
         .text = "Export Mtn Tail(&T)",
         .picture = B::ExportTail,
         .status = "Export Tail mtn",
         .tip = "Export Tail mtn",
         .run = [doc] { doc->OnExportMtnTail(); },
         .enabled = needMotion},
        {.id = C::ExportMtnMouth,
         .name = "ExportMtnMouth",
         .text = "Export Mtn Mouth(&J)",
         .picture = B::ExportMouth,
         .status = "Export Mouth mtn",
         .tip = "Export Mouth mtn",
         .run = [doc] { doc->OnExportMtnMouth(); },
         .enabled = needMotion},
        {.id = C::ExportMtnEars,
         .name = "ExportMtnEars",
         .text = "Export Mtn Ears(&E)",
         .picture = B::ExportEars,
         .status = "Export Ears mtn",
         .tip = "Export Ears mtn",
         .run = [doc] { doc->OnExportMtnEars(); },
         .enabled = needMotion},
        {.id = C::ExportAllSortOfMtn,
         .name = "ExportAllSortOfMtn",
         .text = "Export All sort of Mtn(&X)",
         .status = "Export All sort of Mtn",
         .run = [doc] { doc->OnFileExportAllSortOfMtn(); },
         .enabled = needMotion},
        {.id = C::InstallMotion,
         .name = "InstallMotion",
         .text = "Install Motion(&I)",
         .run = [doc] { doc->OnInstallMotion(); },
         .enabled = needMotion},
        {.id = C::SymmetricConvert,
         .name = "SymmetricConvert",
         .text = "Symmetric Convert(&Y)",
         .run = [doc] { doc->OnSymmetricConvert(); },
         .enabled = needMotion},
        // The prompt's trailing blank is the program's own.
        {.id = C::MakeMtnsFromKfms,
         .name = "MakeMtnsFromKfms",
         .text = "Make Mtns from Kfms(&K)",
         .status = "Make Mtns from Kfms ",
         .tip = "Make Mtns from Kfms (K)",
         .run = [doc] { doc->OnFileMakeMtnsFromKfms(); }},
        {.id = C::ExportMarkedMidi,
         .name = "ExportMarkedMidi",
         .text = "Export Marked MIDI(&K)",
         .run = [doc] { doc->OnExportMarkedMidi(); },
         .enabled = needMotion},
        {.id = C::ExportMotionCsv,
         .name = "ExportMotionCsv",
         .text = "Export Motion as CSV(&V)",
         .run = [doc] { doc->OnExportMotionCsv(); },
         .enabled = needMotion},
        {.id = C::SaveScreenImage,
         .name = "SaveScreenImage",
         .text = "Save Screen Image(&B)",
         .run = [view] { view->OnSaveScreenImage(); }},
        {.id = C::SaveMotionMovie,
         .name = "SaveMotionMovie",
         .text = "Save Motion Movie(&M)",
         .run = [view] { view->OnSaveMotionMovie(); },
         .enabled = needMotion},
        {.id = C::OpenBallMotion,
         .name = "OpenBallMotion",
         .text = "Open Ball Motion(&R)",
         .run = [view] { view->OnOpenBallMotion(); }},
        {.id = C::OpenCameraMotion,
         .name = "OpenCameraMotion",
         .text = "Open Camera Motion(&C)",
         .run = [view] { view->OnOpenCameraMotion(); }},
        {.id = C::Exit, .name = "Exit", .text = "Exit(&X)", .run = [this] { close(); }},

        // View
        {.id = C::ToolBar,
         .name = "ToolBar",
         .text = "Tool Bar(&T)",
         .run = [this] { upperToolBar_->setVisible(!upperToolBar_->isVisibleTo(this)); },
         .checked = [this] { return upperToolBar_->isVisibleTo(this); }},
        {.id = C::StatusBar,
         .name = "StatusBar",
         .text = "Status Bar(&S)",
         .run = [this] { statusBar()->setVisible(!statusBar()->isVisibleTo(this)); },
         .checked = [this] { return statusBar()->isVisibleTo(this); }},
        {.id = C::LowerToolBar,
         .name = "LowerToolBar",
         .text = "Lower Tool Bar(&L)",
         .run = [this] { OnViewLowerToolBar(); },
         .checked = [this] { return lowerToolBar_->isVisibleTo(this); }},
        {.id = C::JumpToUserViewPoint,
         .name = "JumpToUserViewPoint",
         .text = "Jump to User View Point(&J)",
         .picture = B::JumpToUserViewPoint,
         .status = "Jump To User View Point",
         .tip = "Jump To User View Point",
         .run = [view] { view->OnJumpToUserViewPoint(); }},
        {.id = C::RecordUserViewPoint,
         .name = "RecordUserViewPoint",
         .text = "Record User View Point(&R)",
         .run = [view] { view->OnRecordUserViewPoint(); }},
        // The tool tip's spelling is the program's own.
        {.id = C::HomePosition,
         .name = "HomePosition",
         .text = "Home Position(&H)",
         .picture = B::HomePosition,
         .status = "Go Home Position",
         .tip = "Go Home Postiion",
         .run = [view] { view->OnHomePosition(); }},
        // Display options: their states follow the view's display values.
        displayRow({.id = C::Wireframe,
                    .name = "Wireframe",
                    .text = "Wireframe(&W)",
                    .shortcut = "Alt+W",
                    .run = [view] { view->OnViewWireframe(); }},
                   view),
        displayRow({.id = C::Shade,
                    .name = "Shade",
                    .text = "Shade(&S)",
                    .shortcut = "Alt+S",
                    .run = [view] { view->OnViewShade(); }},
                   view),
        // Only the low-polygon meshes ship: both stay greyed.
        displayRow({.id = C::LowPolygonModel,
                    .name = "LowPolygonModel",
                    .text = "Lower Polygon model(&L)"},
                   view),
        displayRow({.id = C::HighQualityModel,
                    .name = "HighQualityModel",
                    .text = "High Quality Model (&H)"},
                   view),
        displayRow({.id = C::ColorTarvik, .name = "ColorTarvik", .text = "&Tarvik"}, view),
        displayRow({.id = C::ColorGold, .name = "ColorGold", .text = "&Gold"}, view),
        displayRow({.id = C::ColorSilver, .name = "ColorSilver", .text = "&Silver"}, view),
        displayRow({.id = C::ColorBlack, .name = "ColorBlack", .text = "&Black"}, view),
        displayRow({.id = C::ColorWhite, .name = "ColorWhite", .text = "&White"}, view),
        displayRow({.id = C::ColorOrange, .name = "ColorOrange", .text = "&Orange"}, view),
        displayRow({.id = C::ColorUser, .name = "ColorUser", .text = "&User "}, view),
        {.id = C::SetUserColor,
         .name = "SetUserColor",
         .text = "Set User Color(&C)",
         .run = [view] { view->OnSetUserColor(); }},
        {.id = C::SetBackgroundColor,
         .name = "SetBackgroundColor",
         .text = "Set Background Color(&B)",
         .run = [view] { view->OnSetBackgroundColor(); }},
        displayRow({.id = C::GroundNone, .name = "GroundNone", .text = "None(&N)"}, view),
        displayRow({.id = C::GroundWireframe, .name = "GroundWireframe", .text = "Wireframe(&W)"},
                   view),
        displayRow({.id = C::GroundSolid, .name = "GroundSolid", .text = "Solid(&S)"}, view),
        displayRow({.id = C::GroundTexture, .name = "GroundTexture", .text = "Texture(&T)"}, view),
        {.id = C::SetGroundColor,
         .name = "SetGroundColor",
         .text = "Set Ground Color(&C)",
         .run = [view] { view->OnSetGroundColor(); }},
        displayRow({.id = C::TwinKorus,
                    .name = "TwinKorus",
                    .text = "Twin KORUs(&2)",
                    .picture = B::TwinKorus,
                    .status = "View Twin KORU!",
                    .tip = "View Twin KORU!",
                    .run = [view] { view->OnTwinKorus(); }},
                   view),
        displayRow({.id = C::Set2ndKoru,
                    .name = "Set2ndKoru",
                    .text = "Set 2nd KORU (&E)",
                    .run = [view] { view->OnSet2ndKoru(); }},
                   view),
        displayRow({.id = C::ThirdKoru,
                    .name = "ThirdKoru",
                    .text = "3rd KORU (&3)",
                    .run = [view] { view->OnThirdKoru(); }},
                   view),
        displayRow({.id = C::PinkBall,
                    .name = "PinkBall",
                    .text = "PinkBall(&B)",
                    .picture = B::PinkBall,
                    .status = "Show Pink Ball",
                    .tip = "Show Pink Ball",
                    .run = [view] { view->OnPinkBall(); }},
                   view),
        displayRow({.id = C::EnableSpotlight,
                    .name = "EnableSpotlight",
                    .text = "Enable Spotlight(&L)",
                    .picture = B::Spotlight,
                    .status = "SpotLight",
                    .tip = "SpotLight",
                    .run = [view] { view->OnEnableSpotlight(); }},
                   view),

        // Window: each check mark follows the view's flag, so a click the flag did not
        // follow is undone.
        {.id = C::MotionControl,
         .name = "MotionControl",
         .text = "Motion Control(&M)",
         .run = [view] { view->OnWindowMotionControl(); },
         .checked = [view] { return view->motionControlShown(); }},
        {.id = C::PoseControl,
         .name = "PoseControl",
         .text = "Pose Control(&P)",
         .run = [view] { view->OnWindowPoseControl(); },
         .checked = [view] { return view->poseControlShown(); }},
        {.id = C::ContentsControl,
         .name = "ContentsControl",
         .text = "Contents Control(&C)",
         .run = [view] { view->OnWindowContentsControl(); },
         .enabled = [view] { return view->contentsPanel() != nullptr; },
         .checked = [view] { return view->contentsControlShown(); }},
        {.id = C::MoveWindowsTogether,
         .name = "MoveWindowsTogether",
         .text = "Move Windows Together(&T)",
         .run = [view] { view->OnMoveWindowsTogether(); },
         .checked = [view] { return view->moveWindowsTogether(); }},

        // Help: no help file is part of this program.
        {.id = C::HelpTopics,
         .name = "HelpTopics",
         .text = "&Help Topics",
         .picture = B::Help,
         .status = "List Help topics",
         .tip = "Help Topics"},
        {.id = C::About,
         .name = "About",
         .text = "Version(Tarvik) (&A)...",
         .run =
             [this] {
                 // A modal dialog on the stack: exec runs its own event loop and returns when the
                 // dialog closes, and the dialog is destroyed as the lambda returns.
                 CAboutDlg about(this);
                 about.exec();
             }},

        // Accelerators: they work before a motion is loaded.
        {.id = C::ExportAllSortOfMtnKey,
         .name = "ExportAllSortOfMtnKey",
         .shortcut = "Alt+A",
         .run = [doc] { doc->OnExportAllSortOfMtn(); }},
        {.id = C::MakeMtnsFromKfmsKey,
         .name = "MakeMtnsFromKfmsKey",
         .shortcut = "Alt+C",
         .run = [doc] { doc->OnMakeMtnsFromKfms(); }},
        {.id = C::PlayKey,
         .name = "PlayKey",
         .shortcut = "Space",
         .run = [view] { view->OnPlay(); }},
    };
    // Order here places nothing on screen: menus and bars take commands by the id lists given to
    // fill, so a new row also needs an entry there to be seen.
    for (const CommandRow& row : rows)
        commands_->add(row);
    // The three key-only rows have no text and stand in no menu or bar, so their shortcuts are
    // attached to the window itself. They call OnExportAllSortOfMtn and OnMakeMtnsFromKfms, not
    // the OnFile methods behind the File menu items of similar names, and they have no needMotion
    // test.
    commands_->addShortcuts(this, {C::ExportAllSortOfMtnKey, C::MakeMtnsFromKfmsKey, C::PlayKey});
}

// Needs commands_ from createCommands. menuBar()->addMenu appends, so the call order here, File,
// View, Window, Help, is the order on the bar.
void CMainFrame::createMenus() {
    using C = Command;
    // A nullopt entry in a fill list puts a separator where it stands.
    const std::nullopt_t separator = std::nullopt;
    // One call a group, each group ending in its separator.
    QMenu* file = menuBar()->addMenu("File(&F)");
    // fill appends to what the menu already holds, so each call here stacks one more group under
    // the last.
    commands_->fill(file, {C::OpenKfm, C::SaveKfm, separator});
    commands_->fill(file, {C::OpenPse, C::SavePse, separator});
    // The six part exports, in the same order as on the upper tool bar.
    commands_->fill(file, {C::ExportMtnAll, C::ExportMtnHead, C::ExportMtnLegs, C::ExportMtnTail,
                           C::ExportMtnMouth, C::ExportMtnEars, separator});
    // Bulk and converting commands; all but MakeMtnsFromKfms stay greyed until a motion is loaded.
    commands_->fill(file, {C::ExportAllSortOfMtn, C::InstallMotion, C::SymmetricConvert,
                           C::MakeMtnsFromKfms, separator});
    commands_->fill(file, {C::ExportMarkedMidi, C::ExportMotionCsv, separator});
    commands_->fill(file, {C::SaveScreenImage, C::SaveMotionMovie, separator});
    commands_->fill(file, {C::OpenBallMotion, C::OpenCameraMotion, separator});
    // Exit is last and has no separator after it, so the menu does not end in a line.
    commands_->fill(file, {C::Exit});

    QMenu* viewMenu = menuBar()->addMenu("View(&V)");
    // The first group ends in a separator so the Model, Color and Ground submenus added next sit
    // under it.
    commands_->fill(viewMenu,
                    {C::ToolBar, C::StatusBar, C::LowerToolBar, separator, C::JumpToUserViewPoint,
                     C::RecordUserViewPoint, C::HomePosition, separator});
    // viewMenu->addMenu appends the submenu at the menu's current end, so this call and the two
    // after it must come between the fill above and the one that closes the View menu.
    commands_->fill(viewMenu->addMenu("Model(&M)"),
                    {C::Wireframe, C::Shade, separator, C::LowPolygonModel, C::HighQualityModel});
    // All seven colour items get their run from displayRow; Set User Color and Set Background
    // Color follow the separator.
    commands_->fill(viewMenu->addMenu("Color(&C)"),
                    {C::ColorTarvik, C::ColorGold, C::ColorSilver, C::ColorBlack, C::ColorWhite,
                     C::ColorOrange, C::ColorUser, separator, C::SetUserColor,
                     C::SetBackgroundColor});
    // The four ground modes likewise run OnGround through displayRow; Set Ground Color follows
    // after a separator.
    commands_->fill(viewMenu->addMenu("Ground(&G)"),
                    {C::GroundNone, C::GroundWireframe, C::GroundSolid, C::GroundTexture, separator,
                     C::SetGroundColor});
    // Opens with a separator because the Ground submenu before it ends without one.
    commands_->fill(viewMenu, {separator, C::TwinKorus, C::Set2ndKoru, C::ThirdKoru, separator,
                               C::PinkBall, C::EnableSpotlight});

    // Contents Control is greyed while the view has no contents panel; all four items read their
    // check marks from the view.
    commands_->fill(
        menuBar()->addMenu("Window(&W)"),
        {C::MotionControl, C::PoseControl, C::ContentsControl, separator, C::MoveWindowsTogether});
    // Help Topics has no run, so it shows greyed above About.
    commands_->fill(menuBar()->addMenu("Help(&H)"), {C::HelpTopics, separator, C::About});
}

// Fills from commands_, so createCommands must run first. The ToolBar and LowerToolBar rows'
// checked functions dereference upperToolBar_ and lowerToolBar_, which stay null until this runs,
// so those states must not be read before it.
void CMainFrame::createToolBars() {
    using C = Command;
    const std::nullopt_t separator = std::nullopt;
    // addToolBar with a title makes a bar in the top area.
    upperToolBar_ = addToolBar("Tool Bar");
    // An object name lets QMainWindow's saveState and restoreState tell this bar apart; Qt warns
    // when saving a bar without one.
    upperToolBar_->setObjectName("ToolBar");
    upperToolBar_->setIconSize(QSize(16, 15));
    // Every entry here is a row with a picture, and every row with a picture is here; separators
    // split opening, saving and exporting, the display toggles, and Help.
    commands_->fill(upperToolBar_,
                    {C::OpenKfm, C::OpenPse, separator, C::SaveKfm, C::SavePse, C::ExportMtnAll,
                     C::ExportMtnHead, C::ExportMtnLegs, C::ExportMtnTail, C::ExportMtnMouth,
                     C::ExportMtnEars, separator, C::TwinKorus, C::JumpToUserViewPoint,
                     C::HomePosition, C::PinkBall, C::EnableSpotlight, separator, C::HelpTopics});

    // Made with the window as its parent; its pointer is set before the play buttons below are
    // touched.
    lowerToolBar_ = new CLowerToolBar(this);
    // Placed in the bottom area, apart from the upper bar.
    addToolBar(Qt::BottomToolBarArea, lowerToolBar_);
    // All five play buttons start greyed, with nothing loaded to play; the view turns them on
    // later.
    for (PlayButton button : {PlayButton::Play, PlayButton::Pause, PlayButton::Stop,
                              PlayButton::Rewind, PlayButton::FastForward})
        lowerToolBar_->setButtonEnabled(button, false);
    // The bars can also be closed from their context menu.
    for (QToolBar* bar : {upperToolBar_, static_cast<QToolBar*>(lowerToolBar_)})
        connect(bar, &QToolBar::visibilityChanged, this, &CMainFrame::refreshCommands);
}
