// The View menu's display options on the real window: shading, colours, the background, the
// ground and its texture file, the second and third robot, the ball and the cycling light.
#include "app/CMainFrame.h"
#include "panels/rkInputDialog.h"
#include "support/MainFrameWindows.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/ScriptedDisplayDialogs.h"
#include "support/WindowPictures.h"
#include "view/CTarvikView.h"
#include "view/DisplayValues.h"

#include <GL/gl.h>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using C = Command;

// The main window with the scene drawn once, so that every command draws at once.
std::unique_ptr<CMainFrame> openDrawn(MemorySettings& settings, RecordingPrompter& prompter,
                                      const std::string& dataFolder = TARVIK_DATA_DIR) {
    // Waits up to five seconds for the first drawn scene. A window that never draws gives null, so
    // each test fails at QVERIFY(open()) instead of comparing scenesDrawn counts on a view that
    // has not painted.
    std::unique_ptr<CMainFrame> frame = openMainFrame(settings, prompter, {20, 20}, dataFolder);
    if (frame && !QTest::qWaitFor([&] { return frame->view()->scenesDrawn() > 0; }, 5000))
        return nullptr;
    return frame;
}

// A copy of the repository's data folder, which a test may take the ground texture from.
std::string copyOfData(const QTemporaryDir& folder) {
    const std::filesystem::path to = folder.filePath("data").toStdString();
    // Copies recursively into the temporary folder, so a test may delete ground.ppm from the copy
    // and leave the repository's data as it is. The copy goes away with the QTemporaryDir.
    std::filesystem::copy(TARVIK_DATA_DIR, to, std::filesystem::copy_options::recursive);
    return to.string();
}

void run(CMainFrame& frame, Command id) {
    // Triggers the action as a menu click would, without opening the menu.
    frame.command(id)->trigger();
}

// "checked enabled" as the menu shows the item, for readable failures.
QString stateOf(CMainFrame& frame, Command id) {
    QAction* action = frame.command(id);
    // For example, the current choice of a group reads "checked disabled", while the items it
    // could switch to read "unchecked enabled".
    return QString(action->isChecked() ? "checked" : "unchecked") +
           (action->isEnabled() ? " enabled" : " disabled");
}

// The view's ground list; and whether a list of that number still exists in its context.
bool listExists(CTarvikView& view, unsigned list) {
    // glIsList asks whichever context is current, so the view's context is made current first and
    // released afterwards.
    view.makeCurrent();
    const bool exists = glIsList(list) == GL_TRUE;
    view.doneCurrent();
    return exists;
}

// Alt and the key, with the main window the active one as the window's shortcuts need; made
// active here, not by the X server, which other window tests share.
void pressInActiveFrame(CMainFrame& frame, Qt::Key key) {
    QApplication::setActiveWindow(&frame);
    // In the tests below, Alt+W picks wireframe and Alt+S picks shade.
    QTest::keyClick(&frame, key, Qt::AltModifier);
}

// The kept values of the keys in the view's section, blank-separated.
QString stored(const MemorySettings& settings, std::initializer_list<const char*> keys) {
    QStringList values;
    // A key that was never stored reads as "absent", so a missing value shows in the joined string
    // instead of looking like an empty one.
    for (const char* key : keys)
        values << QString::fromStdString(settings.getString("4000View", key, "absent"));
    return values.join(' ');
}

// Answers each modal dialog the moment it opens, until `answer` returns false.
void answerDialogs(std::function<bool(QWidget*)> answer) {
    // The poll function is held by a shared_ptr and captures that pointer, so each scheduled copy
    // can schedule the next one after this function has returned.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll, answer] {
        // If no modal widget is open yet, the poll just re-arms. A dialog for which answer returns
        // true is left open and looked at again on the next poll.
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            if (!answer(dialog))
                return;
        }
        // The modal dialog's exec runs its own event loop, so these timers fire while the
        // triggering command is still blocked in that dialog.
        QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(10, *poll);
}

} // namespace

// Qt Test fixture. init and cleanup run around each private slot, so every test starts with empty
// settings, no recorded messages, fresh scripted dialogs and no window.
class DisplayOptionsTest : public QObject {
    Q_OBJECT
    MemorySettings settings;
    // Collects the messages the program shows; tests read entries and texts() to check their text
    // and icon.
    RecordingPrompter prompter;
    // Answers for the view once a test hands them over; else the program's own dialogs open.
    ScriptedDisplayDialogs dialogs;
    // Owned here so that cleanup can destroy it. Destroying it writes the display settings, as the
    // last test checks.
    std::unique_ptr<CMainFrame> frame;
    // Taken from frame; it is cleared together with frame and must not be used after cleanup.
    CTarvikView* view = nullptr;

    // The main window over the settings as each test leaves them before it.
    bool open(const std::string& dataFolder = TARVIK_DATA_DIR) {
        frame = openDrawn(settings, prompter, dataFolder);
        view = frame ? frame->view() : nullptr;
        return frame != nullptr;
    }

private slots:
    // The settings are cleared in place because open passes them by reference. A test may still
    // seed values after init and before open.
    void init() {
        settings.values.clear();
        prompter.clear();
        // Resets both the scripted answers and the colorDialogs count. The view uses them only
        // after setDisplayDialogs is called.
        dialogs = ScriptedDisplayDialogs{};
    }
    void cleanup() {
        // Destroys the window, which writes its settings, before the next init clears them.
        frame.reset();
        view = nullptr;
    }
    void wireframeWithTheGridAndTwinRobotsLeavesAPicture();
    void shadeAndWireframeAreATwoWayChoiceWithTheirKeys();
    void colourItemsSetTheSchemeAndTheUserColourLeavesIt();
    void aCancelledColourDialogChangesNothing();
    void theBackgroundTakesTheSystemColourDialogsChoice();
    void textureThenNoneThenTextureReadsTheFileOnce();
    void anUnreadableTextureKeepsTextureCheckedAndTheGroundOfBefore();
    void aNewGroundListDeletesTheOldOne();
    void groundColourRebuildsGridOrPlaneEvenOnCancelAndLeavesTheTexture();
    void twinOffTurnsTheThirdRobotOff();
    void cancelledSecondRobotPromptsStillWriteTheThreeSettings();
    void confirmedSecondRobotPromptsPlaceTheRobot();
    void ballAndSpotlightAreSwitchesOnTheToolBar();
    void exitKeepsTheChosenShadingColourAndGround();
};

void DisplayOptionsTest::wireframeWithTheGridAndTwinRobotsLeavesAPicture() {
    QVERIFY(open());
    run(*frame, C::Wireframe);
    run(*frame, C::GroundWireframe);
    run(*frame, C::TwinKorus);
    // The grid shows as ground mode 1. The later tests show none as 0, the solid plane as 2 and
    // the texture as 3.
    QCOMPARE(view->groundMode(), 1);
    QVERIFY(view->secondRobotShown());
    const QImage picture = view->grabFramebuffer();
    QVERIFY(saveTestPicture(picture, "display_wireframe_grid_twin.png"));
    // The background shows between the lines, and the grid's green lines on the ground.
    int background = 0, green = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Exact grey (128, 128, 128) counts as background. A grid pixel is one whose green
            // exceeds both red and blue by more than 40, e.g. (30, 200, 30).
            if (c == QColor(128, 128, 128))
                ++background;
            else if (c.green() > c.red() + 40 && c.green() > c.blue() + 40)
                ++green;
        }
    // Wireframe leaves most of the picture as background, so more than half the pixels must be
    // background. The grid must give more green pixels than one row is wide.
    QVERIFY2(background > picture.width() * picture.height() / 2, "the shapes are filled");
    QVERIFY2(green > picture.width(), "no grid");
}

void DisplayOptionsTest::shadeAndWireframeAreATwoWayChoiceWithTheirKeys() {
    QVERIFY(open());
    // At start Shade is the current choice, so it is checked and disabled. Both model quality
    // items are greyed, with the low polygon model checked.
    QCOMPARE(stateOf(*frame, C::Shade), QString("checked disabled"));
    QCOMPARE(stateOf(*frame, C::Wireframe), QString("unchecked enabled"));
    QCOMPARE(stateOf(*frame, C::LowPolygonModel), QString("checked disabled"));
    QCOMPARE(stateOf(*frame, C::HighQualityModel), QString("unchecked disabled"));
    const int drawn = view->scenesDrawn();
    // Alt+W drops the globals RenderShaded and ShapeSolid to 0 and draws a new scene.
    pressInActiveFrame(*frame, Qt::Key_W);
    QCOMPARE(RenderShaded, 0);
    QCOMPARE(ShapeSolid, 0);
    QVERIFY(view->scenesDrawn() > drawn);
    QCOMPARE(stateOf(*frame, C::Wireframe), QString("checked disabled"));
    QCOMPARE(stateOf(*frame, C::Shade), QString("unchecked enabled"));
    view->makeCurrent();
    GLint modes[2] = {};
    // GL_POLYGON_MODE returns the front and back modes; in wireframe both must be GL_LINE.
    glGetIntegerv(GL_POLYGON_MODE, modes);
    view->doneCurrent();
    QCOMPARE(modes[0], GLint(GL_LINE));
    QCOMPARE(modes[1], GLint(GL_LINE));
    pressInActiveFrame(*frame, Qt::Key_S);
    QCOMPARE(RenderShaded, 1);
    QCOMPARE(ShapeSolid, 1);
    QCOMPARE(stateOf(*frame, C::Shade), QString("checked disabled"));
    view->makeCurrent();
    glGetIntegerv(GL_POLYGON_MODE, modes);
    view->doneCurrent();
    // After returning to shade, only the front mode is checked, and it must be GL_FILL.
    QCOMPARE(modes[0], GLint(GL_FILL));
}

void DisplayOptionsTest::colourItemsSetTheSchemeAndTheUserColourLeavesIt() {
    QVERIFY(open());
    // Each colour item is paired with the ColorScheme value it sets. The loop also checks that
    // only the chosen item is checked and disabled while every other item is unchecked and
    // enabled.
    const std::pair<Command, int> items[] = {
        {C::ColorTarvik, 0}, {C::ColorGold, 1},   {C::ColorSilver, 2}, {C::ColorBlack, 3},
        {C::ColorWhite, 5},  {C::ColorOrange, 6}, {C::ColorUser, 7}};
    for (const auto& [item, scheme] : items) {
        const int drawn = view->scenesDrawn();
        run(*frame, item);
        QCOMPARE(ColorScheme, scheme);
        QVERIFY(view->scenesDrawn() > drawn);
        for (const auto& [other, otherScheme] : items)
            QCOMPARE(stateOf(*frame, other),
                     QString(other == item ? "checked disabled" : "unchecked enabled"));
    }
    run(*frame, C::ColorGold);
    // The user colour is set while Gold is the scheme, and the scheme stays 1. The scripted bytes
    // 255, 0, 51 become the floats 1.0, 0.0 and 51/255 = 0.2, with alpha 1.
    view->setDisplayDialogs(dialogs);
    dialogs.colors = {ColorBytes{255, 0, 51}};
    run(*frame, C::SetUserColor);
    QCOMPARE(UserRobotColor[0], 1.0f);
    QCOMPARE(UserRobotColor[1], 0.0f);
    QCOMPARE(UserRobotColor[2], 51.0f / 255.0f);
    QCOMPARE(UserRobotColor[3], 1.0f);
    QCOMPARE(ColorScheme, 1);
    // Stored values are written with six decimals, e.g. 0.2 is written as "0.200000".
    QCOMPARE(stored(settings, {"UserKORUColorR", "UserKORUColorG", "UserKORUColorB"}),
             QString("1.000000 0.000000 0.200000"));
}

void DisplayOptionsTest::aCancelledColourDialogChangesNothing() {
    QVERIFY(open());
    // With no scripted colour queued, both colour dialogs end cancelled, yet each one is still
    // counted in colorDialogs.
    view->setDisplayDialogs(dialogs);
    const std::array<float, 4> user = UserRobotColor;
    const std::array<float, 3> background = view->viewSettings().background;
    const int drawn = view->scenesDrawn();
    run(*frame, C::SetUserColor);
    run(*frame, C::SetBackgroundColor);
    QCOMPARE(dialogs.colorDialogs, 2);
    QVERIFY(UserRobotColor == user);
    QVERIFY(view->viewSettings().background == background);
    // A cancelled user or background colour draws nothing and stores nothing. The ground colour
    // test below behaves differently.
    QCOMPARE(view->scenesDrawn(), drawn);
    QVERIFY(settings.values.empty());
}

void DisplayOptionsTest::theBackgroundTakesTheSystemColourDialogsChoice() {
    QVERIFY(open());
    bool answered = false;
    // setDisplayDialogs is not called here, so the program's own QColorDialog opens, and the
    // poller sets the colour and accepts it.
    answerDialogs([&](QWidget* dialog) {
        auto* chooser = qobject_cast<QColorDialog*>(dialog);
        if (!chooser)
            return true;
        chooser->setCurrentColor(QColor(51, 102, 153));
        chooser->accept();
        answered = true;
        // Returning false ends polling after this one answer. Other modal widgets are passed over
        // by returning true.
        return false;
    });
    run(*frame, C::SetBackgroundColor);
    QVERIFY(answered);
    QCOMPARE(stored(settings, {"UserBGColorR", "UserBGColorG", "UserBGColorB"}),
             QString("0.200000 0.400000 0.600000"));
    const QImage picture = view->grabFramebuffer();
    // The corner pixel (2, 2) is expected to be background, which is now the chosen colour.
    QCOMPARE(picture.pixelColor(2, 2), QColor(51, 102, 153));
}

void DisplayOptionsTest::textureThenNoneThenTextureReadsTheFileOnce() {
    QTemporaryDir folder;
    const std::string data = copyOfData(folder);
    // Ground mode 0 under PREVIEW starts with no ground, so the ground list is 0 at first.
    settings.setInt("PREVIEW", "GroundMode", 0);
    QVERIFY(open(data));
    QCOMPARE(view->groundList(), 0u);
    QCOMPARE(stateOf(*frame, C::GroundNone), QString("checked disabled"));
    // Choosing the texture reads ground.ppm from the copied folder and builds a ground list.
    run(*frame, C::GroundTexture);
    QVERIFY(view->groundList() != 0);
    QCOMPARE(stateOf(*frame, C::GroundTexture), QString("checked disabled"));
    QCOMPARE(stateOf(*frame, C::GroundNone), QString("unchecked enabled"));
    // Gone from the disk: a second read would fail with a message.
    QVERIFY(std::filesystem::remove(data + "/ground.ppm"));
    run(*frame, C::GroundNone);
    QCOMPARE(view->groundList(), 0u);
    // The texture comes back with no file and no message, so the image read the first time is kept
    // in memory across None.
    run(*frame, C::GroundTexture);
    QVERIFY(view->groundList() != 0);
    QVERIFY(prompter.entries.empty());
}

void DisplayOptionsTest::anUnreadableTextureKeepsTextureCheckedAndTheGroundOfBefore() {
    QTemporaryDir folder;
    const std::string data = copyOfData(folder);
    // The file is removed before opening. With no stored ground mode, the first start tries the
    // texture.
    QVERIFY(std::filesystem::remove(data + "/ground.ppm"));
    QVERIFY(open(data));
    // The first start's ground is the texture: the message, then a scene without ground.
    QTRY_COMPARE(prompter.entries.size(), size_t(1));
    QCOMPARE(prompter.entries[0],
             (RecordingPrompter::Entry{RecordingPrompter::Entry::Message, "Can't read texture file",
                                       MessageIcon::Information}));
    QCOMPARE(view->groundList(), 0u);
    // Texture stays the checked choice even though no ground list could be built.
    QCOMPARE(stateOf(*frame, C::GroundTexture), QString("checked disabled"));

    run(*frame, C::GroundSolid);
    const unsigned plane = view->groundList();
    QVERIFY(plane != 0);
    const int drawn = view->scenesDrawn();
    // A second failed read shows the same message again. The mode stays 3 with Texture checked,
    // yet the plane's list is kept and no new scene is drawn.
    run(*frame, C::GroundTexture);
    QCOMPARE(prompter.texts(),
             (std::vector<std::string>{"Can't read texture file", "Can't read texture file"}));
    QCOMPARE(prompter.entries[1].icon, MessageIcon::Information);
    QCOMPARE(view->groundMode(), 3);
    QCOMPARE(stateOf(*frame, C::GroundTexture), QString("checked disabled"));
    QCOMPARE(stateOf(*frame, C::GroundSolid), QString("unchecked enabled"));
    QCOMPARE(view->groundList(), plane);
    QCOMPARE(view->scenesDrawn(), drawn);
}

void DisplayOptionsTest::aNewGroundListDeletesTheOldOne() {
    QVERIFY(open());
    // The default start is the texture; its list number is kept so the test can later check that
    // it was deleted.
    const unsigned texture = view->groundList();
    QVERIFY(texture != 0);
    run(*frame, C::GroundWireframe);
    const unsigned grid = view->groundList();
    QVERIFY(grid != 0);
    // Once a new ground is built, the old number no longer names a list in the view's context, so
    // lists do not pile up with each switch.
    QVERIFY(!listExists(*view, texture));
    run(*frame, C::GroundSolid);
    QVERIFY(!listExists(*view, grid));
    QVERIFY(listExists(*view, view->groundList()));
}

void DisplayOptionsTest::groundColourRebuildsGridOrPlaneEvenOnCancelAndLeavesTheTexture() {
    QVERIFY(open());
    view->setDisplayDialogs(dialogs);

    // Texture: the colour is kept, nothing is built or drawn.
    const unsigned texture = view->groundList();
    int drawn = view->scenesDrawn();
    // In texture mode the colour 51, 0, 255 is stored as 0.2, 0.0 and 1.0 with alpha 1, while the
    // texture list and the scene are left as they are.
    dialogs.colors = {ColorBytes{51, 0, 255}};
    run(*frame, C::SetGroundColor);
    QCOMPARE(view->groundList(), texture);
    QCOMPARE(view->scenesDrawn(), drawn);
    QCOMPARE(stored(settings, {"GroundColorR", "GroundColorG", "GroundColorB"}),
             QString("0.200000 0.000000 1.000000"));
    QCOMPARE(view->viewSettings().groundColor[3], 1.0f);

    // Grid and plane: built again and drawn, chosen or cancelled.
    for (Command mode : {C::GroundWireframe, C::GroundSolid}) {
        run(*frame, mode);
        const unsigned before = view->groundList();
        drawn = view->scenesDrawn();
        settings.values.clear();
        // No scripted colour is left, so the dialog is cancelled. The grid or plane is still
        // rebuilt under a new list and drawn, and nothing is stored.
        run(*frame, C::SetGroundColor); // cancelled
        QVERIFY(view->groundList() != before);
        QVERIFY(!listExists(*view, before));
        QVERIFY(view->scenesDrawn() > drawn);
        QVERIFY(settings.values.empty());
    }
    // None: nothing to build, nothing drawn.
    run(*frame, C::GroundNone);
    drawn = view->scenesDrawn();
    run(*frame, C::SetGroundColor);
    QCOMPARE(view->groundList(), 0u);
    QCOMPARE(view->scenesDrawn(), drawn);
    // Four dialogs opened: one each for texture, grid, plane and none. The dialog opens even when
    // nothing will be built.
    QCOMPARE(dialogs.colorDialogs, 4);
}

void DisplayOptionsTest::twinOffTurnsTheThirdRobotOff() {
    QVERIFY(open());
    // With the twin off, the placement item for the second robot is disabled and the third robot
    // item is unchecked and disabled.
    QCOMPARE(stateOf(*frame, C::TwinKorus), QString("unchecked enabled"));
    QVERIFY(!frame->command(C::Set2ndKoru)->isEnabled());
    QCOMPARE(stateOf(*frame, C::ThirdKoru), QString("unchecked disabled"));
    QToolButton* twinButton = qobject_cast<QToolButton*>(
        frame->upperToolBar()->widgetForAction(frame->command(C::TwinKorus)));
    QVERIFY(twinButton);
    QVERIFY(!twinButton->isChecked());

    // The tool bar button drives the same action, so the button, the menu item and the dependent
    // items change together.
    twinButton->click();
    QVERIFY(view->secondRobotShown());
    QVERIFY(twinButton->isChecked());
    QVERIFY(frame->command(C::Set2ndKoru)->isEnabled());
    QCOMPARE(stateOf(*frame, C::ThirdKoru), QString("unchecked enabled"));
    run(*frame, C::ThirdKoru);
    QVERIFY(view->thirdRobotShown());
    QCOMPARE(stateOf(*frame, C::ThirdKoru), QString("checked enabled"));
    // Triggering the third robot item a second time leaves the third robot shown.
    run(*frame, C::ThirdKoru); // again: nothing changes
    QVERIFY(view->thirdRobotShown());

    // Turning the twin off also hides the third robot and disables its item. Turning the twin on
    // again brings back only the second robot.
    run(*frame, C::TwinKorus);
    QVERIFY(!view->secondRobotShown());
    QVERIFY(!view->thirdRobotShown());
    QVERIFY(!twinButton->isChecked());
    QCOMPARE(stateOf(*frame, C::ThirdKoru), QString("unchecked disabled"));
    run(*frame, C::TwinKorus);
    QVERIFY(view->secondRobotShown());
    QVERIFY(!view->thirdRobotShown());
}

void DisplayOptionsTest::cancelledSecondRobotPromptsStillWriteTheThreeSettings() {
    QVERIFY(open());
    run(*frame, C::TwinKorus);
    // The program's own number prompt, cancelled three times.
    QStringList shown;
    answerDialogs([&](QWidget* dialog) {
        // Only the program's own rkInputDialog is answered. Each one is logged with its label and
        // current value and then rejected, and polling stops after the third.
        auto* input = qobject_cast<rkInputDialog*>(dialog);
        if (!input)
            return true;
        shown << QString::fromStdString(input->label) + "=" + input->valueEdit()->text();
        input->reject();
        return shown.size() < 3;
    });
    const int drawn = view->scenesDrawn();
    run(*frame, C::Set2ndKoru);
    // The prompts show -15, -15 and 180, which are stored as -1.5, -1.5 and 180. The offsets are
    // shown at ten times their stored size, and the rotation as stored.
    QCOMPARE(shown.join(' '), QString("X Offset=-15 Z Offset=-15 X Rotation=180"));
    // Even with every prompt cancelled, the scene is redrawn and all three keys are written from
    // the values shown.
    QVERIFY(view->scenesDrawn() > drawn);
    QCOMPARE(stored(settings, {"2ndKoruOffsetX", "2ndKoruOffsetZ", "2ndKoruRotationX"}),
             QString("-1.500000 -1.500000 180.000000"));
}

void DisplayOptionsTest::confirmedSecondRobotPromptsPlaceTheRobot() {
    QVERIFY(open());
    view->setDisplayDialogs(dialogs);
    run(*frame, C::TwinKorus);
    // The answers 25 and -10 become offsets 2.5 and -1.0 after division by ten, while the rotation
    // 90 is kept as given.
    dialogs.numbers = {25, -10, 90};
    run(*frame, C::Set2ndKoru);
    QCOMPARE(view->viewSettings().secondOffsetX, 2.5f);
    QCOMPARE(view->viewSettings().secondOffsetZ, -1.0f);
    QCOMPARE(view->viewSettings().secondRotation, 90.0f);
    QCOMPARE(stored(settings, {"2ndKoruOffsetX", "2ndKoruOffsetZ", "2ndKoruRotationX"}),
             QString("2.500000 -1.000000 90.000000"));
}

void DisplayOptionsTest::ballAndSpotlightAreSwitchesOnTheToolBar() {
    QVERIFY(open());
    // Both items are tool bar toggles: one click checks the action, leaves it enabled and draws a
    // new scene.
    for (Command id : {C::PinkBall, C::EnableSpotlight}) {
        auto* button =
            qobject_cast<QToolButton*>(frame->upperToolBar()->widgetForAction(frame->command(id)));
        QVERIFY(button);
        QCOMPARE(stateOf(*frame, id), QString("unchecked enabled"));
        const int drawn = view->scenesDrawn();
        button->click();
        QVERIFY(button->isChecked());
        QCOMPARE(stateOf(*frame, id), QString("checked enabled"));
        QVERIFY(view->scenesDrawn() > drawn);
    }
    // The ball sets the global BallShown to 1, and the spotlight enables GL_LIGHT1 in the view's
    // context.
    QCOMPARE(BallShown, 1);
    QVERIFY(view->spotlightOn());
    view->makeCurrent();
    QVERIFY(glIsEnabled(GL_LIGHT1));
    view->doneCurrent();

    // Triggering each action again switches it off: BallShown returns to 0 and GL_LIGHT1 is
    // disabled.
    run(*frame, C::PinkBall);
    run(*frame, C::EnableSpotlight);
    QCOMPARE(BallShown, 0);
    QVERIFY(!view->spotlightOn());
    QVERIFY(!frame->command(C::EnableSpotlight)->isChecked());
    view->makeCurrent();
    QVERIFY(!glIsEnabled(GL_LIGHT1));
    view->doneCurrent();
}

void DisplayOptionsTest::exitKeepsTheChosenShadingColourAndGround() {
    QVERIFY(open());
    run(*frame, C::Wireframe);
    run(*frame, C::ColorOrange);
    run(*frame, C::GroundSolid);
    // Destroying the window writes the settings: render mode 0 for wireframe, colour type 6 for
    // Orange (as in the scheme list above) and ground mode 2 for the plane.
    frame.reset();
    QCOMPARE(settings.getInt("PREVIEW", "RenderMode", -1), 0);
    QCOMPARE(settings.getInt("4000View", "ColorType", -1), 6);
    QCOMPARE(settings.getInt("PREVIEW", "GroundMode", -1), 2);
}

// Creates the QApplication the window needs and runs each private slot, with init and cleanup
// around it.
QTEST_MAIN(DisplayOptionsTest)
#include "display_options_test.moc"
