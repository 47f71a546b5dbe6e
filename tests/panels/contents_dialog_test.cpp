/*
 * Drives the Contents Control panel and its property dialog as a user would, through clicks, typed
 * keys, pastes and context menus, then checks the log box, which buttons are enabled, the files
 * written to temporary folders and the settings stored. Before each test function and each data
 * row, init makes a fresh in-memory settings store and a recording prompter. A test writes the
 * settings it needs and only then calls makePanel, which hands a fake owner to the panel and keeps
 * a raw pointer to it; cleanup destroys the panel. The prompter records every message and supplies
 * queued file and folder answers, so no real dialog blocks. The modal property dialog is reached
 * through withPropertyDialog, which queues the inspection before the click that opens the dialog.
 */
#include "content/DriveChooser.h"
#include "panels/rkContentsDialog.h"
#include "panels/rkContentsPropertyDialog.h"
#include "platform/IpAddressEdit.h"
#include "platform/WholeFileWriting.h"
#include "support/FakeContentsOwner.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/WindowFrames.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

// How the user starts on the address: a double click selects the first field's number; a
// click left or right of its centred 0 puts the cursor before or after it.
enum FirstClick { DoubleClick, LeftOfTheZero, RightOfTheZero };

// The two ways the clipboard reaches the address field: the platform's Paste key sequence, or the
// Paste entry of the field's own context menu.
enum PasteBy { PasteKeys, PasteFromMenu };

// A failing QCOMPARE here returns only from this helper, not from the test, so callers check
// QTest::currentTestFailed before typing into the field.
void clickFirstAddressField(rkContentsPropertyDialog& dialog, FirstClick click) {
    QLineEdit* first = dialog.addressEdit()->field(0);
    if (click == DoubleClick) {
        QTest::mouseDClick(first, Qt::LeftButton);
    } else {
        const bool before = click == LeftOfTheZero;
        // The click lands 3 pixels inside the left or right edge, at mid-height. Because the field
        // shows a single centred 0, the left point puts the cursor at 0 (before it) and the right
        // point at 1 (after it).
        QTest::mouseClick(first, Qt::LeftButton, {},
                          QPoint(before ? 3 : first->width() - 3, first->height() / 2));
        QCOMPARE(first->cursorPosition(), before ? 0 : 1);
    }
    // Later keys and pastes are sent to the dialog's focus widget, so the click must have given
    // focus to the first field.
    QCOMPARE(dialog.focusWidget(), first);
}

// Chooses "Paste" in the menu of the field that has the dialog's focus.
void pasteFromMenu(rkContentsPropertyDialog& dialog) {
    // This relies on clickFirstAddressField having put the focus on the field just before.
    QWidget* field = dialog.focusWidget();
    // The window system turns a press of the right button into this event.
    const QPoint at = field->rect().center();
    // sendEvent delivers the event synchronously, so the field has already opened its menu when
    // the next line looks for it.
    QContextMenuEvent opened(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
    QApplication::sendEvent(field, &opened);
    // The field creates the menu itself, so it is found as the application's active popup. A null
    // popup means no menu opened, and the QVERIFY ends the helper.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    // The item geometry used for the click is only reliable once the popup is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    // The match is by prefix, because the entry's text carries the accelerator ampersand and may
    // have a shortcut after it.
    for (QAction* action : menu->actions())
        if (action->text().startsWith("&Paste")) {
            // Clicking the centre of the action's rectangle triggers Paste and closes the popup.
            // Returning at once skips the failure below.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return;
        }
    // Reached only when no action in the menu matched.
    QFAIL("no Paste in the field's menu");
}

} // namespace

// Registering the enums lets them serve as typed columns in the data tables
// (addColumn<FirstClick>, QFETCH).
Q_DECLARE_METATYPE(FirstClick)
Q_DECLARE_METATYPE(PasteBy)

class ContentsDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Also runs before every data row, so each row starts with empty settings and an empty
    // prompter record.
    void init();
    // Destroys the panel before the next init replaces the settings and prompter the panel was
    // given by reference.
    void cleanup();
    // Checks a panel made with no settings: title, initial log text, group and label order,
    // command list, and the starting enabled states.
    void freshPanelShowsItsControlsLogAndStatus();
    // With no stored choices nothing is ticked for making or copying, so both buttons start
    // disabled. Reading the defaults stores nothing.
    void withoutSettingsEveryChoiceIsOff();
    // Makes only the compiled MWC file and checks both the log and the preview chooser it fills.
    void makeFilesWithOnlyTheMwcChoiceWritesItsLogAndFillsTheChooser();
    void makeFilesWritesTheTickedArchivesAndTheirLog();
    void makeFilesStoppedByTheCompilerSaysWhereAndMakesNothingMore();
    // Each row pairs a configuration that lacks a field with the line number the error log must
    // name.
    void makeFilesNamesTheLineShortOfAField_data();
    void makeFilesNamesTheLineShortOfAField();
    void makeFilesTellsAnArchiveNotMadeAndDoesNotEndDone();
    void msCopyPutsTheFilesOnTheCardAndEnablesTheButtonAgain();
    void msCopyAbortsAtAMissingCardFolderWithTheSystemText();
    void msCopyOfAnUnknownArchiveKindEndsWithoutDone();
    // The property dialog's drive chooser must select the stored drive, and refilling it must not
    // change the list.
    void propertyDriveChooserSelectsTheStoredDrive();
    void propertyDriveChooserKeepsADriveNotMounted();
    void propertyOkWritesTheSettingsAndReevaluatesTheButtons();
    // Each row gives the stored address, how the first field is clicked, the keys typed, the text
    // the four fields then show, the values saved and the warnings expected.
    void propertyAddressTypedAsUsualIsShownAndStored_data();
    void propertyAddressTypedAsUsualIsShownAndStored();
    void propertyAddressPastedOverTheShownZeroIsStored_data();
    void propertyAddressPastedOverTheShownZeroIsStored();
    void propertyCancelWritesNothing();
    void propertyDialogEnablesFollowTheirBoxes();
    void propertyDialogRefusesAMidiDelayOutOfRange();
    // Return and Escape in any of the panel's widgets must neither close nor hide it.
    void enterAndEscapeDoNotClose();
    void closeHidesKeepsStateAndTellsTheView();
    void previewBoxWritesItsSetting();
    void clipboardTextForTheCurrentMotion();
    // The first placement beside the view is clamped to the screen; a later one is placed where it
    // fits.
    void firstPlacementThenEveryLaterOne();

private:
    // The panel is made per test, not in init, so each test can first write the settings it starts
    // from.
    void makePanel();
    // A card with the robot's folder tree in `folder`, and the four files "Make Files" leaves.
    void storeCardCopy(const QTemporaryDir& folder);
    // Presses "MS Copy"; records whether the button was enabled at each change of the log.
    QList<bool> pressMsCopy();
    // Runs `inside` on the property dialog once it is open, then lets the panel go on.
    void withPropertyDialog(const std::function<void(rkContentsPropertyDialog&)>& inside);

    std::unique_ptr<MemorySettings> settings;
    std::unique_ptr<RecordingPrompter> prompter;
    // Not owning. It points into the FakeContentsOwner the panel owns, so it is valid only while
    // `panel` lives, and cleanup clears it.
    FakeContentsOwner* owner = nullptr;
    // Holds references to *settings and *prompter, so it must be destroyed before either is
    // replaced.
    std::unique_ptr<rkContentsDialog> panel;
};

void ContentsDialogTest::init() {
    settings = std::make_unique<MemorySettings>();
    prompter = std::make_unique<RecordingPrompter>();
}

void ContentsDialogTest::makePanel() {
    // The raw pointer is taken before the unique_ptr is moved into the panel, after which `fake`
    // is empty.
    auto fake = std::make_unique<FakeContentsOwner>();
    owner = fake.get();
    panel = std::make_unique<rkContentsDialog>(std::move(fake), *settings, *prompter);
    panel->show();
    // Later clicks, key presses and geometry checks need the window actually shown on screen.
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
}

void ContentsDialogTest::cleanup() {
    // Resetting the panel first also ends the life of the owner that `owner` points into, so the
    // pointer is nulled right after.
    panel.reset();
    owner = nullptr;
}

void ContentsDialogTest::withPropertyDialog(
    const std::function<void(rkContentsPropertyDialog&)>& inside) {
    bool ran = false;
    // A zero-delay timer queued before the click fires inside the event loop of the modal dialog,
    // which is then the active modal widget. A QVERIFY failing inside the lambda returns only from
    // the lambda.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<rkContentsPropertyDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        ran = true;
        inside(*dialog);
    });
    // Returns only after `inside` has closed the dialog.
    panel->button("Property")->click();
    // Proves the queued check ran at all, that is, that a modal dialog opened and processed events
    // before the click returned.
    QVERIFY(ran);
}

void ContentsDialogTest::freshPanelShowsItsControlsLogAndStatus() {
    makePanel();
    QCOMPARE(panel->windowTitle(), QString("Contents Control"));
    // The first log text shown, before any Make Files run.
    QCOMPARE(panel->logBox()->toPlainText(),
             QString("Please push \n[Make Files] button \nto make MWC information"));
    QVERIFY(panel->logBox()->isReadOnly());
    QCOMPARE(panel->statusLine()->text(), QString("Disconnected"));
    // findChildren lists children in creation order, so the comparison also fixes the order of the
    // groups.
    QStringList groups;
    for (QGroupBox* group : panel->findChildren<QGroupBox*>())
        groups << group->title();
    QCOMPARE(groups, (QStringList{"MWC", "Network"}));
    QStringList labels;
    // The status line is left out here because its text was already checked above.
    for (QLabel* label : panel->findChildren<QLabel*>())
        if (label != panel->statusLine())
            labels << label->text();
    QCOMPARE(labels, (QStringList{"Preview MWCID", "MWCID"}));
    for (const char* caption :
         {"Connect", "Execute", "Make Files", "Send Files", "MS Copy", "Property", "Close"})
        QVERIFY2(panel->button(caption), caption);
    QStringList items;
    for (int i = 0; i < panel->commandList()->count(); ++i)
        items << panel->commandList()->itemText(i);
    // Index 0 is the preview entry, and the comparison fixes the order of every command after it.
    QCOMPARE(items, (QStringList{"Preview MWCID", "FILE_UPDATE", "E_STOP", "N_STOP", "JUMP_TO_NT",
                                 "JUMP_TO_NT_STAION", "JUMP_TO_NT_LIFT", "JUMP_TO_FDNT",
                                 "JUMP_TO_FDNT_HEAD", "JUMP_TO_FDNT_LEFT", "JUMP_TO_FDNT_RIGHT",
                                 "JUMP_TO_FDNT_TAIL", "JUMP_TO_FDNT_BACK"}));
    QVERIFY(!panel->commandList()->isEditable());
    QCOMPARE(panel->commandList()->currentIndex(), 0);
    QVERIFY(panel->previewChooser()->isEditable());
    // Six characters at most: enterAndEscapeDoNotClose types seven digits and sees the last one
    // dropped.
    QCOMPARE(panel->previewChooser()->lineEdit()->maxLength(), 6);
    QVERIFY(!panel->button("Execute")->isEnabled());
    QVERIFY(!panel->button("Send Files")->isEnabled());
    QVERIFY(panel->button("Connect")->isEnabled());
    // No parent, so the panel is a top-level window of its own.
    QVERIFY(panel->parent() == nullptr);
}

void ContentsDialogTest::withoutSettingsEveryChoiceIsOff() {
    makePanel();
    QVERIFY(!panel->button("Make Files")->isEnabled());
    QVERIFY(!panel->button("MS Copy")->isEnabled());
    QVERIFY(panel->previewWithSoundAndLed()->isChecked());
    QCOMPARE(panel->GetIPAddress(), std::string("0.0.0.0"));
    // Building the panel and reading defaults must not write any setting.
    QVERIFY(settings->values.empty());
}

void ContentsDialogTest::makeFilesWithOnlyTheMwcChoiceWritesItsLogAndFillsTheChooser() {
    QTemporaryDir folder;
    const std::string config = folder.filePath("mwc.cfg").toStdString();
    // The configuration declares three entries, with ids 9, 10 and 200 and no command lines.
    QVERIFY(writeFileWhole(config, "#MWC 1.0\n3 0\n9 0\n10 0\n200 0\n"));
    settings->setInt("4000MAKE", "MWC", 1);
    settings->setString("4000FILE", "MWC", config);
    makePanel();
    QVERIFY(panel->button("Make Files")->isEnabled());
    QTest::mouseClick(panel->button("Make Files"), Qt::LeftButton);
    // The control's log keeps CR LF line ends, while the log box shows each as a single newline.
    QCOMPARE(panel->control().log().text(), std::string("Making...\r\nVRN-5.MWC...\r\n\r\ndone."));
    QCOMPARE(panel->logBox()->toPlainText(), QString("Making...\nVRN-5.MWC...\n\ndone."));
    QVERIFY(prompter->entries.empty());
    QStringList items;
    for (int i = 0; i < panel->previewChooser()->count(); ++i)
        items << panel->previewChooser()->itemText(i);
    // The chooser sorts ids as text, so "10" < "200" < "9", not in numeric order.
    QCOMPARE(items, (QStringList{"10", "200", "9"}));
    // The compiled file is written into the configuration's own folder.
    QVERIFY(QFile::exists(folder.filePath("VRN-5.MWC")));
    // No robot session yet.
    QVERIFY(!panel->button("Send Files")->isEnabled());
}

void ContentsDialogTest::makeFilesWritesTheTickedArchivesAndTheirLog() {
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath("mtn/sub"));
    QVERIFY(QDir(folder.path()).mkpath("led"));
    QVERIFY(writeFileWhole(folder.filePath("mtn/a.mtn").toStdString(), "aaaaaaaaaa"));
    // The second motion file sits in a subfolder, and its 20 bytes count in the archive size
    // below, so subfolders are taken in.
    QVERIFY(writeFileWhole(folder.filePath("mtn/sub/b.mtn").toStdString(), "bbbbbbbbbbbbbbbbbbbb"));
    QVERIFY(writeFileWhole(folder.filePath("led/tail.mid").toStdString(), "tail"));
    settings->setInt("4000MAKE", "Mtn", 1);
    settings->setInt("4000MAKE", "LED", 1);
    settings->setString("4000FILE", "Mtn", folder.filePath("mtn").toStdString());
    settings->setString("4000FILE", "LED", folder.filePath("led").toStdString());
    makePanel();
    QTest::mouseClick(panel->button("Make Files"), Qt::LeftButton);
    QCOMPARE(panel->logBox()->toPlainText(),
             QString("Making...\nnetmtn.vda... netled.vda... \ndone."));
    QVERIFY(prompter->entries.empty());
    // 64 header bytes, two entries of 144, then 10 + 20 bytes of data.
    QCOMPARE(QFileInfo(folder.filePath("mtn/NETMTN.VDA")).size(), qint64(382));
    // One entry of 144 bytes for the four-byte tail.mid after the 64-byte header: 212 bytes.
    QCOMPARE(QFileInfo(folder.filePath("led/NETLED.VDA")).size(), qint64(64 + 144 + 4));
    // Sound was not ticked, so no sound archive appears.
    QVERIFY(!QFile::exists(folder.filePath("NETAUDIO.VDA")));
}

// A first Make Files compiles ids 9 and 10; the configuration then gets an entry whose id is
// not a number on its line 5, after an entry 300 read whole. The second Make Files stops there:
// its log names the line and the file, the motion archive is not made again, the compiled file
// and the chooser stay those of the first, and no line says "done.".
void ContentsDialogTest::makeFilesStoppedByTheCompilerSaysWhereAndMakesNothingMore() {
    // Both MWC and the motion archive are ticked, so the first run makes both and ends with
    // "done.".
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath("mtn"));
    QVERIFY(writeFileWhole(folder.filePath("mtn/a_walk.mtn").toStdString(), "aaaaaaaaaa"));
    const std::string config = folder.filePath("mwc.cfg").toStdString();
    QVERIFY(writeFileWhole(config, "#MWC 1.0\n2 0\n9 0\n10 0\n"));
    settings->setInt("4000MAKE", "MWC", 1);
    settings->setInt("4000MAKE", "Mtn", 1);
    settings->setString("4000FILE", "MWC", config);
    settings->setString("4000FILE", "Mtn", folder.filePath("mtn").toStdString());
    makePanel();
    QTest::mouseClick(panel->button("Make Files"), Qt::LeftButton);
    QCOMPARE(panel->logBox()->toPlainText(),
             QString("Making...\nVRN-5.MWC...\nnetmtn.vda... \ndone."));
    // Removing the motion archive makes its absence after the second run show that the archive was
    // not made again.
    QVERIFY(QFile::remove(folder.filePath("mtn/NETMTN.VDA")));
    const QString compiled = folder.filePath("VRN-5.MWC");
    // The first compiled bytes are kept to prove that the failed run leaves the compiled file
    // untouched.
    QFile first(compiled);
    QVERIFY(first.open(QIODevice::ReadOnly));
    const QByteArray firstBytes = first.readAll();
    first.close();

    QVERIFY(writeFileWhole(config, "#MWC 1.0\n2 1\n300 1\ncmagentMOTIONPERFORMER a_walk 1 1 0x0 "
                                   "0x0 0\nten 0\n"));
    // Clears the record so only the second run's messages are compared.
    prompter->clear();
    QTest::mouseClick(panel->button("Make Files"), Qt::LeftButton);
    // The error is shown once in a message, and the log also names the line and the file.
    QCOMPARE(prompter->texts(), std::vector<std::string>{"FileFormat Error"});
    QCOMPARE(panel->logBox()->toPlainText(),
             QString("Making...\nVRN-5.MWC...\nFileFormat Error at line 5 of %1\n"
                     "VRN-5.MWC was not made, nor the archives.")
                 .arg(QString::fromStdString(config)));
    QVERIFY(!QFile::exists(folder.filePath("mtn/NETMTN.VDA")));
    QFile second(compiled);
    QVERIFY(second.open(QIODevice::ReadOnly));
    QCOMPARE(second.readAll(), firstBytes);
    QStringList items;
    for (int i = 0; i < panel->previewChooser()->count(); ++i)
        items << panel->previewChooser()->itemText(i);
    // The chooser still lists the first run's ids 9 and 10, not 300.
    QCOMPARE(items, (QStringList{"10", "9"}));
}

void ContentsDialogTest::makeFilesNamesTheLineShortOfAField_data() {
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<int>("line");
    const QByteArray walk = "cmagentMOTIONPERFORMER a_walk 1 1 0x0 0x0 0\n";
    const QByteArray shortWalk = "cmagentMOTIONPERFORMER a_walk 1 1 0x0 0x0\n";
    QTest::newRow("a command line before another")
        << "#MWC 1.0\n1 2\n300 2\n" + shortWalk + walk << 4;
    QTest::newRow("the last line") << "#MWC 1.0\n1 1\n300 1\n" + shortWalk << 4;
    // The next entry's id is read as the missing field: the entry after it goes astray.
    QTest::newRow("a command line before the next entry")
        << "#MWC 1.0\n2 2\n300 1\n" + shortWalk + "301 1\n" + walk << 4;
    QTest::newRow("an entry line without its count") << "#MWC 1.0\n1 1\n300\n" + walk << 3;
    QTest::newRow("a field that is not a number")
        << "#MWC 1.0\n1 2\n300 2\n" + walk + "cmagentMOTIONPERFORMER a_walk 1 one 0x0 0x0 0\n"
        << 5; // A configuration written a field a line names the line of the field at fault.
    QTest::newRow("a field a line, one not a number")
        << QByteArray("#MWC 1.0\n1\n1\n100\n1\ncmagentMOTIONPERFORMER\na_walk\n1\n2\nx\n010\n5\n")
        << 10;
    QTest::newRow("a field a line, the last one missing")
        << QByteArray("#MWC 1.0\n1\n1\n100\n1\ncmagentMOTIONPERFORMER\na_walk\n1\n2\n0x10\n010\n")
        << 11;
}

// A line of the configuration lacks a field: the log names that line, not the one the reading
// went on to.
void ContentsDialogTest::makeFilesNamesTheLineShortOfAField() {
    QFETCH(QByteArray, configuration);
    QFETCH(int, line);
    QTemporaryDir folder;
    const std::string config = folder.filePath("mwc.cfg").toStdString();
    // The row's bytes are written unchanged, so the line numbers in the data hold for the file.
    QVERIFY(writeFileWhole(config, configuration.toStdString()));
    settings->setInt("4000MAKE", "MWC", 1);
    settings->setString("4000FILE", "MWC", config);
    makePanel();
    QTest::mouseClick(panel->button("Make Files"), Qt::LeftButton);
    // Exactly one message, whatever the row.
    QCOMPARE(prompter->texts(), std::vector<std::string>{"FileFormat Error"});
    QCOMPARE(panel->logBox()->toPlainText(),
             QString("Making...\nVRN-5.MWC...\nFileFormat Error at line %1 of %2\n"
                     "VRN-5.MWC was not made.")
                 .arg(line)
                 .arg(QString::fromStdString(config)));
    // A failed compile leaves no compiled file behind.
    QVERIFY(!QFile::exists(folder.filePath("VRN-5.MWC")));
}

// The motion folder ticked for Make Files is not there: its archive is not made, the log says
// so on its line and ends without "done.", and the LED archive after it is still made.
void ContentsDialogTest::makeFilesTellsAnArchiveNotMadeAndDoesNotEndDone() {
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath("led"));
    QVERIFY(writeFileWhole(folder.filePath("led/tail.mid").toStdString(), "tail"));
    settings->setInt("4000MAKE", "Mtn", 1);
    settings->setInt("4000MAKE", "LED", 1);
    // The Mtn setting points to a folder that is never created.
    settings->setString("4000FILE", "Mtn", folder.filePath("missing").toStdString());
    settings->setString("4000FILE", "LED", folder.filePath("led").toStdString());
    makePanel();
    QTest::mouseClick(panel->button("Make Files"), Qt::LeftButton);
    // The missing folder is reported once in a message, while the log marks the motion archive
    // "not made" and goes on.
    QCOMPARE(prompter->texts(), std::vector<std::string>{"NO file for making VDA"});
    QCOMPARE(
        panel->logBox()->toPlainText(),
        QString("Making...\nnetmtn.vda... not made; netled.vda... \nNot every file was made."));
    // The LED archive after the failed one is still written.
    QVERIFY(QFile::exists(folder.filePath("led/NETLED.VDA")));
}

void ContentsDialogTest::storeCardCopy(const QTemporaryDir& folder) {
    // The card holds the robot's CONF, DATA/E and DATA/P folders, and MS Copy copies into these.
    for (const char* tree : {"card/VELD-K/MW/CONF", "card/VELD-K/MW/DATA/E",
                             "card/VELD-K/MW/DATA/P", "cfg", "mtn", "sound", "led"})
        QVERIFY(QDir(folder.path()).mkpath(tree));
    const auto file = [&](const char* relative) { return folder.filePath(relative).toStdString(); };
    // The compiled file sits beside the configuration path cfg/mwc.cfg, which is set but never
    // written.
    QVERIFY(writeFileWhole(file("cfg/VRN-5.MWC"), "compiled"));
    QVERIFY(writeFileWhole(file("mtn/NETMTN.VDA"), "motions"));
    QVERIFY(writeFileWhole(file("sound/NETAUDIO.VDA"), "sounds"));
    QVERIFY(writeFileWhole(file("led/NETLED.VDA"), "lamps"));
    settings->setString("4000FILE", "MWC", file("cfg/mwc.cfg"));
    settings->setString("4000FILE", "Mtn", file("mtn"));
    settings->setString("4000FILE", "Sound", file("sound"));
    settings->setString("4000FILE", "LED", file("led"));
    // The card folder is stored with a trailing slash.
    settings->setString("4000FILE", "MSDrive", file("card") + "/");
    for (const char* kind : {"MWC", "Mtn", "Sound", "LED"})
        settings->setInt("4000MSCOPY", kind, 1);
}

QList<bool> ContentsDialogTest::pressMsCopy() {
    QList<bool> enabled;
    QPushButton* button = panel->button("MS Copy");
    ContentLog& log = panel->control().log();
    // The panel's own handler is kept and called from the wrapper, so the log box still updates
    // during the copy.
    const std::function<void()> show = log.changed;
    // The wrapper captures locals by reference, which is why it is replaced before this function
    // returns.
    log.changed = [&] {
        enabled << button->isEnabled();
        show();
    };
    QTest::mouseClick(button, Qt::LeftButton);
    // Restores the handler so later log changes do not touch the dead locals of this call.
    log.changed = show;
    return enabled;
}

static QString fileText(const QString& path) {
    QFile file(path);
    // A file that cannot be opened yields an empty string, so a missing copy fails the comparison
    // instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

void ContentsDialogTest::msCopyPutsTheFilesOnTheCardAndEnablesTheButtonAgain() {
    QTemporaryDir folder;
    storeCardCopy(folder);
    // With the sound kind set to 1, the sound archive is copied as AUDIO.VDA into DATA/P.
    settings->setInt("4000VDATYPE", "Sound", 1);
    makePanel();
    QVERIFY(panel->button("MS Copy")->isEnabled());
    const QList<bool> enabled = pressMsCopy();
    // Six log changes, each with the button disabled: it stays disabled for the whole copy and is
    // enabled again only at the end.
    QCOMPARE(enabled, QList<bool>(6, false));
    QVERIFY(panel->button("MS Copy")->isEnabled());
    QCOMPARE(panel->logBox()->toPlainText(),
             QString("Copying... \nMWC... SYSMTN.VDA... AUDIO.VDA... SYSLED.VDA... \ndone."));
    QVERIFY(prompter->entries.empty());
    QCOMPARE(fileText(folder.filePath("card/VELD-K/MW/CONF/VRN-5.MWC")), QString("compiled"));
    QCOMPARE(fileText(folder.filePath("card/VELD-K/MW/DATA/E/SYSMTN.VDA")), QString("motions"));
    QCOMPARE(fileText(folder.filePath("card/VELD-K/MW/DATA/P/AUDIO.VDA")), QString("sounds"));
    QCOMPARE(fileText(folder.filePath("card/VELD-K/MW/DATA/E/SYSLED.VDA")), QString("lamps"));
}

void ContentsDialogTest::msCopyAbortsAtAMissingCardFolderWithTheSystemText() {
    QTemporaryDir folder;
    storeCardCopy(folder);
    // Without DATA/E the motion copy, the second step, cannot open its destination.
    QVERIFY(QDir(folder.filePath("card/VELD-K/MW/DATA/E")).removeRecursively());
    makePanel();
    pressMsCopy();
    QCOMPARE(panel->logBox()->toPlainText(),
             QString("Copying... \nMWC... SYSMTN.VDA... \nError: Copying Motion VDA! Aborted."));
    // The message carries the system's own text for a missing file or folder, with the stop icon.
    QCOMPARE(prompter->entries,
             (std::vector<RecordingPrompter::Entry>{
                 {RecordingPrompter::Entry::Message, std::strerror(ENOENT), MessageIcon::Stop}}));
    QVERIFY(panel->button("MS Copy")->isEnabled());
    // The copy does not create the missing folder.
    QVERIFY(!QDir(folder.filePath("card/VELD-K/MW/DATA/E")).exists()); // no folder is made
}

void ContentsDialogTest::msCopyOfAnUnknownArchiveKindEndsWithoutDone() {
    QTemporaryDir folder;
    storeCardCopy(folder);
    // A motion kind of 2 is not accepted, so the copy stops right after the MWC step and no
    // "done." is logged.
    settings->setInt("4000VDATYPE", "Mtn", 2);
    makePanel();
    pressMsCopy();
    QCOMPARE(panel->logBox()->toPlainText(), QString("Copying... \nMWC... "));
    QCOMPARE(prompter->texts(), std::vector<std::string>{"Unknown Motion VDA Type"});
    QCOMPARE(prompter->entries.at(0).icon, MessageIcon::Stop);
    // The button is enabled again even after the copy stops early.
    QVERIFY(panel->button("MS Copy")->isEnabled());
}

void ContentsDialogTest::propertyDriveChooserSelectsTheStoredDrive() {
    settings->setString("4000FILE", "MSDrive", QDir::rootPath().toStdString());
    makePanel();
    withPropertyDialog([](rkContentsPropertyDialog& dialog) {
        QComboBox* drives = dialog.driveChooser();
        QVERIFY(drives->count() > 0);
        // Items carry the drive path as data, so the stored root is found by findData.
        QCOMPARE(drives->currentIndex(), drives->findData(QDir::rootPath()));
        QStringList listed;
        for (int i = 0; i < drives->count(); ++i)
            listed << drives->itemData(i).toString();
        // Filling it again changes nothing.
        QCOMPARE(FillDrives(*drives, QString()), -1);
        QStringList again;
        for (int i = 0; i < drives->count(); ++i)
            again << drives->itemData(i).toString();
        QCOMPARE(again, listed);
        QCOMPARE(drives->currentIndex(), drives->findData(QDir::rootPath()));
        dialog.button("OK")->click();
    });
    // OK stores the chosen drive in the control's settings.
    QCOMPARE(panel->control().settings().memoryCardDrive, QDir::rootPath().toStdString());
}

void ContentsDialogTest::propertyDriveChooserKeepsADriveNotMounted() {
    settings->setString("4000FILE", "MSDrive", "/no/such/card/");
    makePanel();
    withPropertyDialog([](rkContentsPropertyDialog& dialog) {
        // A stored drive missing from the list leaves the chooser with no selection.
        QCOMPARE(dialog.driveChooser()->currentIndex(), -1);
        dialog.button("OK")->click();
    });
    // OK with nothing chosen keeps the stored drive string as it was.
    QCOMPARE(settings->getString("4000FILE", "MSDrive", "?"), std::string("/no/such/card/"));
}

void ContentsDialogTest::propertyOkWritesTheSettingsAndReevaluatesTheButtons() {
    makePanel();
    // The owner's MIDI delay is what the dialog's edit shows when it opens.
    owner->delay = 40;
    withPropertyDialog([](rkContentsPropertyDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QString("Contents Property"));
        QCOMPARE(dialog.midiDelayEdit()->text(), QString("40"));
        QCOMPARE(dialog.addressEdit()->field(0)->text(), QString("0"));
        const char* typed[] = {"192", "168", "0", "5"};
        for (int i = 0; i < 4; ++i) {
            // Each field is cleared first, since it shows 0 and typed digits would otherwise join
            // it.
            dialog.addressEdit()->field(i)->clear();
            QTest::keyClicks(dialog.addressEdit()->field(i), typed[i]);
        }
        // Each click toggles the box named by group and caption: MWC gets ticked for making, LED
        // for copying.
        dialog.button("MWC/Make MWC")->click();
        dialog.button("LED/MS Copy")->click();
        dialog.midiDelayEdit()->setText("250");
        QComboBox* drives = dialog.driveChooser();
        drives->setCurrentIndex(drives->findData(QDir::rootPath()));
        dialog.button("OK")->click();
    });
    QCOMPARE(settings->getInt("4000NET", "IPAddress0", -1), 192);
    QCOMPARE(settings->getInt("4000NET", "IPAddress1", -1), 168);
    QCOMPARE(settings->getInt("4000NET", "IPAddress2", -1), 0);
    QCOMPARE(settings->getInt("4000NET", "IPAddress3", -1), 5);
    QCOMPARE(settings->getInt("4000MAKE", "MWC", -1), 1);
    // LED was not ticked for making, yet OK writes its 0 as well.
    QCOMPARE(settings->getInt("4000MAKE", "LED", -1), 0);
    QCOMPARE(settings->getInt("4000MSCOPY", "LED", -1), 1);
    QCOMPARE(settings->getString("4000FILE", "MSDrive", "?"), QDir::rootPath().toStdString());
    // The preview choice belongs to the panel, and OK does not write it.
    QVERIFY(!settings->has("4000PREVIEW", "SoundAndLED"));
    // OK hands the new MIDI delay to the owner.
    QCOMPARE(owner->delay, 250);
    QCOMPARE(panel->GetIPAddress(), std::string("192.168.0.5"));
    // After OK the panel re-evaluates its buttons from the new settings: MWC to make and LED to
    // copy enable both.
    QVERIFY(panel->button("Make Files")->isEnabled());
    QVERIFY(panel->button("MS Copy")->isEnabled());
}

void ContentsDialogTest::propertyAddressTypedAsUsualIsShownAndStored_data() {
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<FirstClick>("click");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<QList<int>>("saved");
    QTest::addColumn<QStringList>("notices");
    // A stored address of all zeros makes every field show 0.
    const QList<int> none{0, 0, 0, 0};
    QTest::newRow("into empty fields")
        << none << DoubleClick << "192.168.1.20"
        << "192.168.1.20" << QList<int>{192, 168, 1, 20} << QStringList{};
    QTest::newRow("over an address") << QList<int>{192, 168, 1, 20} << DoubleClick << "127.0.0.1"
                                     << "127.0.0.1" << QList<int>{127, 0, 0, 1} << QStringList{};
    // Three digits fill a field whatever they are: "001" is 1 and moves on.
    QTest::newRow("zero-padded fields")
        << none << DoubleClick << "192168001020"
        << "192.168.1.20" << QList<int>{192, 168, 1, 20} << QStringList{};
    // The first digit takes the place of the 0 the field showed, wherever the cursor was.
    QTest::newRow("zero-padded, cursor before the 0")
        << none << LeftOfTheZero << "192168001020"
        << "192.168.1.20" << QList<int>{192, 168, 1, 20} << QStringList{};
    QTest::newRow("dotted, cursor before the 0")
        << none << LeftOfTheZero << "10.0.12.7"
        << "10.0.12.7" << QList<int>{10, 0, 12, 7} << QStringList{};
    // "020" filled the last field: a thirteenth digit finds no room.
    QTest::newRow("a digit after a full address")
        << none << DoubleClick << "1921680010205"
        << "192.168.1.20" << QList<int>{192, 168, 1, 20} << QStringList{};
    const QString over256 = "256 is not a valid entry. Please specify a value between 0 and 255.";
    QTest::newRow("256 keeps 255")
        << none << DoubleClick << "256"
        << "255.0.0.0" << QList<int>{255, 0, 0, 0} << QStringList{over256};
    QTest::newRow("256 then the other fields")
        << none << DoubleClick << "256.1.1.1"
        << "255.1.1.1" << QList<int>{255, 1, 1, 1} << QStringList{over256};
    // The field keeps 255 selected, so the digits typed next take its place.
    QTest::newRow("a value over 255 typed again")
        << none << DoubleClick
        << "300"
           "10.2.3.4"
        << "10.2.3.4" << QList<int>{10, 2, 3, 4}
        << QStringList{"300 is not a valid entry. Please specify a value between 0 and 255."};
}

void ContentsDialogTest::propertyAddressTypedAsUsualIsShownAndStored() {
    QFETCH(QList<int>, stored);
    QFETCH(FirstClick, click);
    QFETCH(QString, typed);
    QFETCH(QString, shownText);
    QFETCH(QList<int>, saved);
    for (int i = 0; i < 4; ++i)
        settings->setInt("4000NET", "IPAddress" + std::to_string(i), stored[i]);
    makePanel();
    QStringList shown;
    withPropertyDialog([&](rkContentsPropertyDialog& dialog) {
        clickFirstAddressField(dialog, click);
        // Every key goes to the field that has the dialog's focus when it is pressed.
        if (!QTest::currentTestFailed())
            for (const QChar key : typed)
                QTest::keyClick(dialog.focusWidget(), key.toLatin1());
        for (int i = 0; i < 4; ++i)
            shown << dialog.addressEdit()->field(i)->text();
        dialog.button("OK")->click();
    });
    // Compared after the dialog has closed, so a failure here does not leave the modal dialog
    // open.
    QCOMPARE(shown.join('.'), shownText);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(settings->getInt("4000NET", "IPAddress" + std::to_string(i), -1), saved[i]);
    QCOMPARE(QString::fromStdString(panel->GetIPAddress()), shownText);
    QStringList notices;
    // Each recorded entry must be a warning message. Their texts, in order, make the row's
    // notices.
    for (const RecordingPrompter::Entry& entry : prompter->entries) {
        QCOMPARE(entry.kind, RecordingPrompter::Entry::Message);
        QCOMPARE(entry.icon, MessageIcon::Warning);
        notices << QString::fromStdString(entry.text);
    }
    QTEST(notices, "notices");
}

void ContentsDialogTest::propertyAddressPastedOverTheShownZeroIsStored_data() {
    QTest::addColumn<FirstClick>("click");
    QTest::addColumn<PasteBy>("paste");
    QTest::newRow("keys, cursor before the 0") << LeftOfTheZero << PasteKeys;
    QTest::newRow("keys, cursor after the 0") << RightOfTheZero << PasteKeys;
    QTest::newRow("menu, cursor before the 0") << LeftOfTheZero << PasteFromMenu;
    QTest::newRow("menu, cursor after the 0") << RightOfTheZero << PasteFromMenu;
}

void ContentsDialogTest::propertyAddressPastedOverTheShownZeroIsStored() {
    QFETCH(FirstClick, click);
    QFETCH(PasteBy, paste);
    makePanel();
    QStringList shown;
    withPropertyDialog([&](rkContentsPropertyDialog& dialog) {
        clickFirstAddressField(dialog, click);
        // Set after the click, so the click itself cannot touch the clipboard.
        QApplication::clipboard()->setText("192.168.1.20");
        if (!QTest::currentTestFailed()) {
            // Both paths run for a cursor before and after the shown 0, and each must replace the
            // 0 and fill all four fields.
            if (paste == PasteKeys)
                QTest::keySequence(dialog.focusWidget(), QKeySequence::Paste);
            else
                pasteFromMenu(dialog);
        }
        for (int i = 0; i < 4; ++i)
            shown << dialog.addressEdit()->field(i)->text();
        dialog.button("OK")->click();
    });
    QCOMPARE(shown, (QStringList{"192", "168", "1", "20"}));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(settings->getInt("4000NET", "IPAddress" + std::to_string(i), -1),
                 (QList<int>{192, 168, 1, 20}[i]));
    QCOMPARE(panel->GetIPAddress(), std::string("192.168.1.20"));
}

void ContentsDialogTest::propertyCancelWritesNothing() {
    makePanel();
    withPropertyDialog([](rkContentsPropertyDialog& dialog) {
        // The boxes are toggled, but Cancel must discard the changes.
        dialog.button("Motion/Make Vda")->click();
        dialog.button("Sound/MS Copy")->click();
        dialog.button("Cancel")->click();
    });
    // Nothing is written, and the buttons keep their disabled state.
    QVERIFY(settings->values.empty());
    QVERIFY(!panel->button("Make Files")->isEnabled());
    QVERIFY(!panel->button("MS Copy")->isEnabled());
}

void ContentsDialogTest::propertyDialogEnablesFollowTheirBoxes() {
    ContentsPropertyFields fields;
    fields.settings.copy[SoundContent] = 1;
    // Index 1 is the sound pair, as the Sound/User button shows below.
    fields.settings.archiveKind[1] = UserArchive;
    fields.settings.autoload = 1;
    fields.settings.autoplay = 1;
    fields.settings.configurationPath = "/c/content/mwc.cfg";
    // The dialog is built directly from the fields, with no panel and no parent.
    rkContentsPropertyDialog dialog(nullptr, fields, *prompter);
    dialog.show();
    QCOMPARE(dialog.pathText(MwcContent)->text(), QString("/c/content/mwc.cfg"));
    QCOMPARE(dialog.pathText(LedContent)->text(), QString());
    QVERIFY(dialog.button("Sound/User")->isEnabled());
    QVERIFY(dialog.button("Sound/User")->isChecked());
    QVERIFY(!dialog.button("Motion/System")->isEnabled());
    // Boxes not ticked for copying leave their archive-kind buttons disabled.
    QVERIFY(!dialog.button("LED/User")->isEnabled());
    // Unticking the copy disables the pair without changing it.
    dialog.button("Sound/MS Copy")->click();
    QVERIFY(!dialog.button("Sound/User")->isEnabled());
    QVERIFY(dialog.button("Sound/User")->isChecked());
    // The stored kind stays that of the user archive while its buttons are disabled.
    QCOMPARE(dialog.fields().settings.archiveKind[1], 1);
    QVERIFY(dialog.button("Motion/autoplay for MWCID")->isChecked());
    dialog.button("Motion/autoload kfm")->click();
    // Turning off autoload also clears autoplay and disables it, and the fields record autoplay as
    // 0.
    QVERIFY(!dialog.button("Motion/autoplay for MWCID")->isChecked());
    QVERIFY(!dialog.button("Motion/autoplay for MWCID")->isEnabled());
    QCOMPARE(dialog.fields().settings.autoplay, 0);
    // "Set" of the MWC group opens in the file's folder; a chosen file shows at once.
    prompter->files.push_back("/d/new.cfg");
    dialog.button("MWC/Set")->click();
    // The file dialog opens in the folder of the current configuration path.
    QCOMPARE(prompter->fileDialogs.at(0).startFolder, std::string("/c/content"));
    QCOMPARE(dialog.pathText(MwcContent)->text(), QString("/d/new.cfg"));
    prompter->folders.push_back(std::string("/d/wav"));
    dialog.button("Sound/Set")->click();
    // The folder chooser is asked with this title, recorded as the last prompter entry.
    QCOMPARE(prompter->entries.back().text, std::string("Set Sound Folder"));
    QCOMPARE(dialog.pathText(SoundContent)->text(), QString("/d/wav"));
}

void ContentsDialogTest::propertyDialogRefusesAMidiDelayOutOfRange() {
    rkContentsPropertyDialog dialog(nullptr, {}, *prompter);
    dialog.show();
    // 10001 is one past the top of the allowed range.
    dialog.midiDelayEdit()->setText("10001");
    dialog.button("OK")->click();
    // The refusal keeps the dialog open and shows the range in a message.
    QVERIFY(dialog.isVisible());
    QCOMPARE(prompter->texts(),
             std::vector<std::string>{"Please enter an integer between 0 and 10000."});
    // 10000 is accepted, so the upper bound is inclusive.
    dialog.midiDelayEdit()->setText("10000");
    dialog.button("OK")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.fields().midiDelay, 10000);
}

void ContentsDialogTest::enterAndEscapeDoNotClose() {
    makePanel();
    QLineEdit* edit = panel->previewChooser()->lineEdit();
    QTest::keyClicks(edit, "9000123");
    // The seventh digit is dropped by the edit's six-character limit.
    QCOMPARE(edit->text(), QString("900012"));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(panel->isVisible());
    // Enter previews: nothing compiled yet.
    QCOMPARE(prompter->texts(), std::vector<std::string>{"Please Make MWC at first"});
    // Typed text is not added to the chooser.
    QCOMPARE(panel->previewChooser()->count(), 0);
    // The log box is an edit field of the panel too.
    QTest::keyClick(panel->logBox(), Qt::Key_Enter);
    // Enter in the log box also previews, adding a second identical message instead of closing the
    // panel.
    QCOMPARE(prompter->texts().size(), std::size_t(2));
    QTest::keyClick(panel->commandList(), Qt::Key_Return);
    QTest::keyClick(panel->commandList(), Qt::Key_Escape);
    QTest::keyClick(panel.get(), Qt::Key_Escape);
    QVERIFY(panel->isVisible());
    // None of these keys reached the owner's close notification.
    QCOMPARE(owner->closedCount, 0);
}

void ContentsDialogTest::closeHidesKeepsStateAndTellsTheView() {
    makePanel();
    panel->control().log().replace("kept\r\n");
    panel->button("Close")->click();
    QVERIFY(!panel->isVisible());
    // Close hides the panel with this result code.
    QCOMPARE(panel->result(), 1021);
    QCOMPARE(owner->closedCount, 1);
    panel->showPanel();
    // The log survives hiding: showPanel shows the panel again with the same text.
    QCOMPARE(panel->logBox()->toPlainText(), QString("kept\n"));
    panel->close();
    QVERIFY(!panel->isVisible());
    // Closing the window by close() also hides it and tells the owner, a second time.
    QCOMPARE(owner->closedCount, 2);
}

void ContentsDialogTest::previewBoxWritesItsSetting() {
    makePanel();
    QTest::mouseClick(panel->previewWithSoundAndLed(), Qt::LeftButton);
    // The box writes its setting as soon as it is clicked, not on OK, and unticking stores 0.
    QCOMPARE(settings->getInt("4000PREVIEW", "SoundAndLED", -1), 0);
    // It is the only setting written.
    QCOMPARE(settings->values.size(), std::size_t(1));
}

void ContentsDialogTest::clipboardTextForTheCurrentMotion() {
    makePanel();
    owner->kfm = "/m/kfm/walk.kfm";
    // The motion name a_walk comes from walk.kfm. The text uses CR LF and the id 9000.
    panel->CopyMwcTextToClipboard();
    QCOMPARE(
        QGuiApplication::clipboard()->text(),
        QString("#MWC 1.0\r\n1 1\r\n9000 1\r\ncmagentMOTIONPERFORMER a_walk 1 1 0x0 0x0 0\r\n"));
}

void ContentsDialogTest::firstPlacementThenEveryLaterOne() {
    makePanel();
    // The view's rectangle that the panel is placed beside.
    owner->rect = {100, 50, 640, 480};
    // The first place, (735, 966), runs past the screen's right and bottom edges: the panel
    // ends at them instead. The later one, (305, 576), fits.
    const QRect screen = panel->screen()->availableGeometry();
    // The window frame must exist before its geometry can be compared.
    QVERIFY(waitForFrame(*panel));
    panel->PlaceBesideView();
    // QTRY waits, because the window system applies the move asynchronously.
    QTRY_COMPARE(frameOf(*panel).bottomRight(), screen.bottomRight());
    panel->PlaceBesideView();
    QTRY_COMPARE(frameOf(*panel).topLeft(), QPoint(305, 576));
}

QTEST_MAIN(ContentsDialogTest)
#include "contents_dialog_test.moc"
