// The Contents Control panel's preview as the user runs it: a content ID chosen in the
// chooser or typed with Enter, the entry's files listed, its motion opened and played, and the
// preview sound on the device the panel was given.
#include "panels/rkContentsDialog.h"
#include "support/FakeContentsOwner.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/RecordingSoundDevice.h"
#include "support/WindowFrames.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Runs before each test: fresh settings and prompter, a configuration listing IDs 12 and 5, the
// panel shown, and Make Files pressed so the chooser holds both IDs.
class ContentsPreviewDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void choosingAnEntryListsItsFilesOpensAndPlaysItsMotion();
    void enterInTheChooserPreviewsTheTypedId();
    void enterOnTheChooserPreviewsWhatWasTyped_data();
    void enterOnTheChooserPreviewsWhatWasTyped();
    void enterOnTheShownIdReloadsAndReplaysItOnce();
    void choosingFromTheOpenListAfterTypingPreviewsTheChosenId();
    void makeFilesKeepsTheTypedIdAndTouchesTheItemsOnlyWhenCompiling();
    void thePreviewSoundGoesToTheGivenDevice();
    void theMidiDropTargetIsShownInTheLog();

private:
    // Types into the chooser as the user does: the keys go to the focused combo box.
    void typeIntoChooser(const QString& text);
    // Writes bytes to a path under the temporary folder, making any missing folders first; with no
    // bytes the file is created empty, which is all the preview needs to find it.
    QString write(const QString& relative, const QByteArray& bytes = {});

    // One folder for the whole run, so files written in one test stay for the next until init
    // writes them again.
    QTemporaryDir folder;
    // Rebuilt in each init; the panel holds references to these, so it must be destroyed before
    // they are replaced.
    std::unique_ptr<MemorySettings> settings;
    std::unique_ptr<RecordingPrompter> prompter;
    // Lives for the whole run; init clears its recorded commands so each test sees only its own.
    RecordingSoundDevice device;
    // Points into the owner the panel took over; valid only while the panel lives, and cleanup
    // clears it.
    FakeContentsOwner* owner = nullptr;
    std::unique_ptr<rkContentsDialog> panel;
};

QString ContentsPreviewDialogTest::write(const QString& relative, const QByteArray& bytes) {
    const QString path = folder.filePath(relative);
    // Creates parent folders such as "mtn/dog" so the open below can succeed.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // If the open fails nothing is written, but the path is still returned.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

void ContentsPreviewDialogTest::init() {
    settings = std::make_unique<MemorySettings>();
    prompter = std::make_unique<RecordingPrompter>();
    device.commands.clear();
    // Turns on the MWC choice so that pressing Make Files compiles the configuration into the
    // chooser.
    settings->setInt("4000MAKE", "MWC", 1);
    // ID 12 carries a motion entry and a sound entry, and ID 5 a single face light entry, which is
    // what the preview logs in the tests show.
    settings->setString("4000FILE", "MWC",
                        write("cfg/mwc.cfg", "#MWC 1.0\n2 3\n"
                                             "12 2\n"
                                             "cmagentMOTIONPERFORMER a_walk 1 1 0x0 0x0 0\n"
                                             "cmagentSOUNDPERFORMER bark 1 1 0x0 0x0 0\n"
                                             "5 1\n"
                                             "cmagentFACELIGHT eyes -1 1 0x0 0x0 0\n")
                            .toStdString());
    // Empty files are enough: the tests only check that these paths are found and opened.
    write("mtn/dog/walk.kfm");
    write("sound/bark.mid");
    write("led/eyes.led");
    // Each content kind is looked up in its own folder under the temporary one.
    settings->setString("4000FILE", "Mtn", folder.filePath("mtn").toStdString());
    settings->setString("4000FILE", "Sound", folder.filePath("sound").toStdString());
    settings->setString("4000FILE", "LED", folder.filePath("led").toStdString());
    // Both on, so that previewing an ID with a motion opens its kfm file and plays it, as the
    // tests expect.
    settings->setInt("4000PREVIEW", "AutoloadKfm", 1);
    settings->setInt("4000PREVIEW", "AutoplayMWCID", 1);
    auto fake = std::make_unique<FakeContentsOwner>();
    // Taken before the move, since after it only the panel owns the fake.
    owner = fake.get();
    panel = std::make_unique<rkContentsDialog>(std::move(fake), *settings, *prompter, &device);
    panel->show();
    // Key tests need the window on screen before any input is sent.
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    // Typed keys go to the focused chooser of the active window, as on a desktop.
    // A bare server shared by other tests activates no window of its own accord.
    if (windowManagerRuns())
        QVERIFY(QTest::qWaitForWindowActive(panel.get()));
    // Compiles the configuration and fills the chooser; the count check confirms both IDs arrived.
    panel->button("Make Files")->click();
    QCOMPARE(panel->previewChooser()->count(), 2);
    // Drops whatever setup recorded, so each test starts with no messages.
    prompter->clear();
}

// The panel goes first, while the settings and prompter it refers to still exist; the next init
// replaces the settings before it replaces the panel.
void ContentsPreviewDialogTest::cleanup() {
    panel.reset();
    owner = nullptr;
}

void ContentsPreviewDialogTest::choosingAnEntryListsItsFilesOpensAndPlaysItsMotion() {
    // Moves the command list away from item 0 so the test can see that playing resets it.
    panel->commandList()->setCurrentIndex(3);
    int commandItemAtPlay = -1;
    bool waitCursorAtPlay = true;
    // Records the command list item and whether a wait cursor was set at the moment of play, not
    // afterwards.
    owner->played = [&] {
        commandItemAtPlay = panel->commandList()->currentIndex();
        waitCursorAtPlay = QGuiApplication::overrideCursor() != nullptr;
    };
    // The chooser sorts its items as text: "12" before "5".
    QComboBox* chooser = panel->previewChooser();
    QCOMPARE(chooser->itemText(0), QString("12"));
    chooser->setCurrentIndex(0);
    // Setting the index alone does not emit activated, so the test emits it as a user's pick
    // would.
    emit chooser->activated(0);

    QCOMPARE(panel->logBox()->toPlainText(), QString("Motion: a_walk.mtn\nSound : bark.mid\n"));
    QCOMPARE(owner->openedKfms,
             std::vector<std::string>{folder.filePath("mtn/dog/walk.kfm").toStdString()});
    QCOMPARE(owner->playCount, 1);
    // The command list is back at item 0 before the motion plays.
    QCOMPARE(commandItemAtPlay, 0);
    QVERIFY(!waitCursorAtPlay);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QVERIFY(prompter->entries.empty());
}

void ContentsPreviewDialogTest::enterInTheChooserPreviewsTheTypedId() {
    QLineEdit* edit = panel->previewChooser()->lineEdit();
    edit->clear();
    // Keys go straight to the edit field here, unlike typeIntoChooser, which sends them to the
    // combo box.
    QTest::keyClicks(edit, "5");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(panel->logBox()->toPlainText(), QString("FaceLED: eyes.led\n"));
    // ID 5 sets up one LED slot with a repeat of 0.
    QCOMPARE(panel->control().ledSlots().size(), std::size_t(1));
    QCOMPARE(panel->control().ledSlots()[0].repeat, 0);
    // No motion: nothing opened, nothing played.
    QCOMPARE(owner->playCount, 0);

    edit->clear();
    QTest::keyClicks(edit, "99");
    QTest::keyClick(edit, Qt::Key_Return);
    // An unlisted ID gives one "Invalid MWCID" message and empties the log.
    QCOMPARE(prompter->texts(), std::vector<std::string>{"Invalid MWCID"});
    QCOMPARE(panel->logBox()->toPlainText(), QString());
}

void ContentsPreviewDialogTest::typeIntoChooser(const QString& text) {
    QComboBox* chooser = panel->previewChooser();
    chooser->setFocus();
    // The combo box, not its edit field, is what holds the focus.
    QCOMPARE(panel->focusWidget(), static_cast<QWidget*>(chooser));
    // Selecting all and pressing Delete empties the field, so the new text replaces the old rather
    // than joining it.
    chooser->lineEdit()->selectAll();
    QTest::keyClick(chooser, Qt::Key_Delete);
    QTest::keyClicks(chooser, text);
    // Confirms the keys reached the edit field through the combo box.
    QCOMPARE(chooser->currentText(), text);
}

void ContentsPreviewDialogTest::enterOnTheChooserPreviewsWhatWasTyped_data() {
    QTest::addColumn<QString>("typed");
    // The key is stored as an int and cast back to Qt::Key when the test runs.
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("log");
    QTest::addColumn<int>("plays");
    const QStringList invalid{"Invalid MWCID"};
    QTest::newRow("an ID not listed") << "555" << int(Qt::Key_Return) << invalid << "" << 0;
    // "1" is only the start of the listed "12" and must not complete to it; it counts as unlisted.
    QTest::newRow("the start of a listed ID") << "1" << int(Qt::Key_Return) << invalid << "" << 0;
    QTest::newRow("a listed ID") << "5" << int(Qt::Key_Return) << QStringList{}
                                 << "FaceLED: eyes.led\n"
                                 << 0;
    // Keypad Enter previews just as Return does; ID 12 has a motion, so there is one play.
    QTest::newRow("a listed ID, keypad Enter")
        << "12" << int(Qt::Key_Enter) << QStringList{} << "Motion: a_walk.mtn\nSound : bark.mid\n"
        << 1;
}

void ContentsPreviewDialogTest::enterOnTheChooserPreviewsWhatWasTyped() {
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QStringList, messages);
    QFETCH(QString, log);
    QFETCH(int, plays);
    typeIntoChooser(typed);
    QTest::keyClick(panel->previewChooser(), Qt::Key(key));
    QStringList shown;
    for (const std::string& text : prompter->texts())
        shown << QString::fromStdString(text);
    QCOMPARE(shown, messages);
    QCOMPARE(panel->logBox()->toPlainText(), log);
    QCOMPARE(owner->playCount, plays);
    // The typed text stays in the field, even when it was rejected.
    QCOMPARE(panel->previewChooser()->currentText(), typed);
    // Enter never adds the typed text to the items: there are still two.
    QCOMPARE(panel->previewChooser()->count(), 2);
}

void ContentsPreviewDialogTest::enterOnTheShownIdReloadsAndReplaysItOnce() {
    QComboBox* chooser = panel->previewChooser();
    chooser->setCurrentIndex(0);
    emit chooser->activated(0);
    QCOMPARE(owner->playCount, 1);
    chooser->setFocus();
    // Return on the ID already shown opens its kfm again and plays once more, one play for each
    // press.
    QTest::keyClick(chooser, Qt::Key_Return);
    QCOMPARE(owner->openedKfms.size(), std::size_t(2));
    QCOMPARE(owner->playCount, 2);
    QTest::keyClick(chooser, Qt::Key_Return);
    QCOMPARE(owner->playCount, 3);

    // An ID typed and previewed with Enter is not previewed again when the field is left.
    panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(panel.get()));
    typeIntoChooser("5");
    QTest::keyClick(chooser, Qt::Key_Return);
    QCOMPARE(panel->logBox()->toPlainText(), QString("FaceLED: eyes.led\n"));
    panel->logBox()->setFocus();
    // Focus moves through events, so the test waits until it has arrived.
    QTRY_VERIFY(panel->logBox()->hasFocus());
    // Typed without Enter, then left: the log and the play count show that leaving the field
    // previews nothing.
    typeIntoChooser("12");
    panel->logBox()->setFocus();
    QTRY_VERIFY(panel->logBox()->hasFocus());
    QCOMPARE(panel->logBox()->toPlainText(), QString("FaceLED: eyes.led\n"));
    QCOMPARE(owner->playCount, 3);
    QVERIFY(prompter->entries.empty());
}

void ContentsPreviewDialogTest::choosingFromTheOpenListAfterTypingPreviewsTheChosenId() {
    panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(panel.get()));
    typeIntoChooser("555");
    QComboBox* chooser = panel->previewChooser();
    chooser->showPopup();
    QAbstractItemView* list = chooser->view();
    QTRY_VERIFY(list->isVisible());
    // Row 1 is "5", since the items sort as text: "12", then "5".
    const QRect item = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    QTRY_VERIFY(!list->isVisible());
    // The chosen item replaces the typed "555", and no invalid-ID message comes from the text that
    // was typed.
    QCOMPARE(chooser->currentText(), QString("5"));
    QCOMPARE(panel->logBox()->toPlainText(), QString("FaceLED: eyes.led\n"));
    QVERIFY(prompter->entries.empty());
}

void ContentsPreviewDialogTest::makeFilesKeepsTheTypedIdAndTouchesTheItemsOnlyWhenCompiling() {
    QComboBox* chooser = panel->previewChooser();
    // The compiler replaces the items; the ID in the edit field is the user's.
    typeIntoChooser("555");
    QTest::mouseClick(panel->button("Make Files"), Qt::LeftButton);
    QCOMPARE(chooser->count(), 2);
    // Recompiling keeps the user's typed text in the field even though the items are refilled.
    QCOMPARE(chooser->currentText(), QString("555"));
    // The typed text is still what Return previews, so it is still rejected.
    QTest::keyClick(chooser, Qt::Key_Return);
    QCOMPARE(prompter->texts(), std::vector<std::string>{"Invalid MWCID"});
    prompter->clear();

    // Without the MWC choice the compiler does not run and the chooser stays as it is, even
    // after the configuration lost its entries.
    ContentsPropertyFields fields = panel->control().propertyFields();
    fields.settings.make[MwcContent] = 0;
    fields.settings.make[LedContent] = 1;
    panel->control().applyProperty(fields);
    // A configuration with no entries: had the MWC compiler run, the chooser items would change.
    write("cfg/mwc.cfg", "#MWC 1.0\n0 0\n");
    typeIntoChooser("5");
    QTest::mouseClick(panel->button("Make Files"), Qt::LeftButton);
    // Only the LED archive was made.
    QCOMPARE(panel->control().log().text(), std::string("Making...\r\nnetled.vda... \r\ndone."));
    QCOMPARE(chooser->count(), 2);
    QCOMPARE(chooser->itemText(0), QString("12"));
    QCOMPARE(chooser->itemText(1), QString("5"));
    QCOMPARE(chooser->currentText(), QString("5"));
    // The previous items still serve: ID 5 previews as before.
    QTest::keyClick(chooser, Qt::Key_Return);
    QCOMPARE(panel->logBox()->toPlainText(), QString("FaceLED: eyes.led\n"));
    QVERIFY(prompter->entries.empty());
}

void ContentsPreviewDialogTest::thePreviewSoundGoesToTheGivenDevice() {
    // Makes ID 12, whose sound entry is bark.mid, the one being previewed.
    panel->control().PreviewMwcid("12");
    // A start of 10 shows up as "from 160" in the play command sent to the device.
    panel->PlayPreviewSound(10);
    panel->StopPreviewSound();
    const std::string sound = folder.filePath("sound/bark.mid").toStdString();
    QCOMPARE(device.commands,
             (std::vector<std::string>{"open \"" + sound + "\" type sequencer alias music",
                                       "set music time format milliseconds", "play music from 160",
                                       "stop music", "close music"}));
    // The owner is asked once about the MIDI delay mode, with false.
    QCOMPARE(owner->midiDelayModes, std::vector<bool>{false});
}

void ContentsPreviewDialogTest::theMidiDropTargetIsShownInTheLog() {
    // The flag selects which drop message the log shows: true for LED data, false for sound data.
    panel->ShowMidiDropTarget(true);
    QCOMPARE(panel->logBox()->toPlainText(), QString("Dropped .mid File For LED Data"));
    panel->ShowMidiDropTarget(false);
    QCOMPARE(panel->logBox()->toPlainText(), QString("Dropped .mid File For Sound Data"));
}

QTEST_MAIN(ContentsPreviewDialogTest)
#include "contents_preview_dialog_test.moc"
