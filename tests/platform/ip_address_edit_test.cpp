/*
 * Tests a four-field IP address editor through Qt's test helpers: typed keys, Backspace, mouse
 * clicks that place the cursor, clipboard pastes and setAddress. Each test builds the editor on a
 * RecordingPrompter and shows it, waiting until it is exposed before sending input. It then checks
 * the four fields' text, address(), which widget has focus, and the messages the prompter
 * recorded. Each `_data` function names columns and rows, and its test reads them with QFETCH and
 * checks results against them with QTEST.
 */
#include "platform/IpAddressEdit.h"
#include "support/RecordingPrompter.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

using Address = std::array<std::uint8_t, 4>;

// Types as a user does: each key goes to the field that has the window's focus at that
// moment, which a move to another field changes. '<' stands for Backspace.
void typeAsUser(IpAddressEdit& edit, const QString& keys) {
    // Focus is looked up again for every key because a third digit, a dot or a Backspace in an
    // empty field can move it to another field.
    for (const QChar key : keys) {
        QWidget* focused = edit.window()->focusWidget();
        // A failed QVERIFY returns from this helper and marks the test failed, so later keys are
        // not typed.
        QVERIFY(focused);
        if (key == '<')
            QTest::keyClick(focused, Qt::Key_Backspace);
        else
            QTest::keyClick(focused, key.toLatin1());
    }
}

// Raw field text is returned, so an untouched field shows "" even though address() reads it as 0.
QStringList shownFields(const IpAddressEdit& edit) {
    QStringList shown;
    for (int i = 0; i < 4; ++i)
        shown << edit.field(i)->text();
    return shown;
}

} // namespace

// Lets QVariant hold std::array, which addColumn<Address>, QFETCH and QTEST need.
Q_DECLARE_METATYPE(Address)

class IpAddressEditTest : public QObject {
    Q_OBJECT
private slots:
    void typedAddressMovesOnAtEachDot() {
        RecordingPrompter prompter;
        IpAddressEdit edit(prompter);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        // The spy is made before any key so every fieldChanged from the typing is counted.
        QSignalSpy changed(&edit, &IpAddressEdit::fieldChanged);
        edit.field(0)->setFocus();
        // Each call types into the field that has focus when it starts, so "0." reaches the second
        // field only if this dot moved focus on.
        QTest::keyClicks(edit.focusWidget(), "10.");
        QTest::keyClicks(edit.focusWidget(), "0.");
        QTest::keyClicks(edit.focusWidget(), "12.");
        QTest::keyClicks(edit.focusWidget(), "7");
        QCOMPARE(edit.address(), (std::array<std::uint8_t, 4>{10, 0, 12, 7}));
        // At least one change per field is expected, and more are allowed.
        QVERIFY(changed.count() >= 4);
    }
    // Focus moves on after a third digit. A value above 255 is refused: the field shows 255
    // selected, keeps focus, and one Warning is recorded.
    void thirdDigitMovesOnAndNoFieldTakesMoreThan255() {
        RecordingPrompter prompter;
        IpAddressEdit edit(prompter);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        edit.field(0)->setFocus();
        // Each call types into the field that has the window's focus when it starts; the
        // window need not be active, as other tests share the display.
        QTest::keyClicks(edit.focusWidget(), "192");
        QTest::keyClicks(edit.focusWidget(), "168");
        QCOMPARE(edit.field(0)->text(), QString("192"));
        QCOMPARE(edit.field(1)->text(), QString("168"));
        edit.field(2)->setFocus();
        // Typed straight into the third field: "25" is accepted, then the "6" would make 256.
        QTest::keyClicks(edit.field(2), "256");
        // The field keeps 255, selected for the user to type again, and says why.
        QCOMPARE(edit.field(2)->text(), QString("255"));
        QCOMPARE(edit.field(2)->selectedText(), QString("255"));
        QCOMPARE(edit.window()->focusWidget(), edit.field(2));
        QCOMPARE(prompter.entries,
                 (std::vector<RecordingPrompter::Entry>{
                     {RecordingPrompter::Entry::Message,
                      "256 is not a valid entry. Please specify a value between 0 and 255.",
                      MessageIcon::Warning}}));
    }
    // overAnAddress starts over a set address, and refusals is the number of prompter entries.
    void typedAddressFillsEachFieldOnce_data() {
        QTest::addColumn<bool>("overAnAddress");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<Address>("address");
        QTest::addColumn<int>("refusals");
        // A dot right after the third digit's move is the separator the move already took.
        QTest::newRow("dot after a move stays")
            << false << "192.168.1.20" << QStringList{"192", "168", "1", "20"}
            << Address{192, 168, 1, 20} << 0;
        QTest::newRow("over an address") << true << "127.0.0.1" << QStringList{"127", "0", "0", "1"}
                                         << Address{127, 0, 0, 1} << 0;
        QTest::newRow("short fields") << false << "10.0.12.7" << QStringList{"10", "0", "12", "7"}
                                      << Address{10, 0, 12, 7} << 0;
        // The first dot moves on; the second, in the empty second field, does nothing, so 5 lands
        // there and the last two fields read as 0.
        QTest::newRow("dot in an empty field stays")
            << false << "10..5" << QStringList{"10", "5", "", ""} << Address{10, 5, 0, 0} << 0;
        QTest::newRow("dot in the last field stays")
            << false << "1.2.3.4.5" << QStringList{"1", "2", "3", "45"} << Address{1, 2, 3, 45}
            << 0;
        // "256" is refused and kept as 255, then the dot moves on. "300" is refused at its third
        // digit, so two warnings are recorded.
        QTest::newRow("above 255 refused")
            << false << "256.300" << QStringList{"255", "255", "", ""} << Address{255, 255, 0, 0}
            << 2;
        // Three digits fill a field whatever they are: "001" is 1, and a 0 after a 0 counts.
        QTest::newRow("zero-padded fields")
            << false << "192168001020" << QStringList{"192", "168", "1", "20"}
            << Address{192, 168, 1, 20} << 0;
        // Each three digits fill a field: 010→10, 000→0, 000→0, 007→7.
        QTest::newRow("zero-padded zeros")
            << false << "010000000007" << QStringList{"10", "0", "0", "7"} << Address{10, 0, 0, 7}
            << 0;
        // "00" is two digits, not three, so focus stays until the dot, and the field shows one 0.
        QTest::newRow("a zero after a zero, then a dot")
            << false << "10.00.5" << QStringList{"10", "0", "5", ""} << Address{10, 0, 5, 0} << 0;
        // The first Backspace, in the empty third field, only goes back. Three clear 168, the
        // fifth goes back, and the sixth leaves 19. Then 3 makes 193 and moves on, the dot is
        // swallowed, and 5 fills the second field.
        QTest::newRow("backspace in an empty field goes back")
            << false << "192.168<<<<<<3.5" << QStringList{"193", "5", "", ""}
            << Address{193, 5, 0, 0} << 0;
        // "020" filled the last field, which shows 20 and has no room for a fifth digit...
        QTest::newRow("a digit after a full address")
            << false << "1921680010205" << QStringList{"192", "168", "1", "20"}
            << Address{192, 168, 1, 20} << 0;
        QTest::newRow("a digit after three in the last field")
            << false << "1.2.3.1234" << QStringList{"1", "2", "3", "123"} << Address{1, 2, 3, 123}
            << 0;
        // ... until the user changes it.
        QTest::newRow("backspace makes room in the full last field")
            << false << "192168001020<05" << QStringList{"192", "168", "1", "205"}
            << Address{192, 168, 1, 205} << 0;
    }
    // Clicking or double-clicking the first field gives it focus, which typeAsUser needs because
    // it types wherever focus is.
    void typedAddressFillsEachFieldOnce() {
        QFETCH(bool, overAnAddress);
        QFETCH(QString, keys);
        RecordingPrompter prompter;
        IpAddressEdit edit(prompter);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QSignalSpy changed(&edit, &IpAddressEdit::fieldChanged);
        if (overAnAddress) {
            edit.setAddress({192, 168, 1, 20});
            // A double click selects the first field's number, as a user starts over it.
            QTest::mouseDClick(edit.field(0), Qt::LeftButton);
            // Checks the double click selected the whole number, so the first key replaces it.
            QCOMPARE(edit.field(0)->selectedText(), QString("192"));
        } else {
            QTest::mouseClick(edit.field(0), Qt::LeftButton);
        }
        QCOMPARE(edit.window()->focusWidget(), edit.field(0));
        typeAsUser(edit, keys);
        QTEST(shownFields(edit), "shown");
        QTEST(edit.address(), "address");
        QTEST(int(prompter.entries.size()), "refusals");
        QVERIFY(changed.count() > 0);
    }
    // cursor 0 is before the shown 0 and 1 is after it. In every row the 0 counts as no digit, so
    // "192" still fills the field with three keys.
    void aDigitTypedIntoAShownZeroTakesItsPlace_data() {
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("whole address")
            << 1 << "192.168.1.20" << QStringList{"192", "168", "1", "20"};
        QTest::newRow("one digit") << 1 << "7" << QStringList{"7", "0", "0", "0"};
        QTest::newRow("zero stays one zero") << 1 << "0" << QStringList{"0", "0", "0", "0"};
        QTest::newRow("zero-padded address")
            << 1 << "192168001020" << QStringList{"192", "168", "1", "20"};
        QTest::newRow("before the 0, one digit") << 0 << "7" << QStringList{"7", "0", "0", "0"};
        QTest::newRow("before the 0, whole address")
            << 0 << "10.0.12.7" << QStringList{"10", "0", "12", "7"};
        QTest::newRow("before the 0, zero-padded address")
            << 0 << "192168001020" << QStringList{"192", "168", "1", "20"};
    }
    void aDigitTypedIntoAShownZeroTakesItsPlace() {
        // The fields of a fresh setting show 0.0.0.0; the user clicks before or after the
        // first field's centred 0.
        QFETCH(int, cursor);
        QFETCH(QString, keys);
        RecordingPrompter prompter;
        IpAddressEdit edit(prompter);
        edit.setAddress({0, 0, 0, 0});
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QLineEdit* first = edit.field(0);
        // x=3 lands left of the centred 0 and width-3 lands right of it; the next line confirms
        // where the cursor fell.
        QTest::mouseClick(first, Qt::LeftButton, {},
                          QPoint(cursor == 0 ? 3 : first->width() - 3, first->height() / 2));
        QCOMPARE(first->cursorPosition(), cursor);
        typeAsUser(edit, keys);
        QTEST(shownFields(edit), "shown");
    }
    void pastedAddressFillsTheFields_data() {
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("focusedAfter");
        QTest::addColumn<QString>("typedAfter");
        // Four parts fill every field, whichever field was clicked, and focus ends on the last.
        QTest::newRow("whole address into the third field")
            << 2 << "192.168.1.20" << QStringList{"192", "168", "1", "20"} << 3 << "";
        // Surrounding space and the line end are dropped before the parts are read.
        QTest::newRow("with a line end") << 0 << " 10.0.0.7\n"
                                         << QStringList{"10", "0", "0", "7"} << 3 << "";
        // Two parts fill the clicked field and the next; the other fields keep 8 and 4.
        QTest::newRow("two parts from the clicked field")
            << 1 << "168.1" << QStringList{"8", "168", "1", "4"} << 2 << "";
        QTest::newRow("a part above 255 changes nothing")
            << 0 << "192.168.1.256" << QStringList{"8", "8", "8", "4"} << 0 << "";
        QTest::newRow("too many parts change nothing")
            << 0 << "1.2.3.4.5" << QStringList{"8", "8", "8", "4"} << 0 << "";
        // Two parts from the last field would need a fifth field, so none is applied.
        QTest::newRow("parts past the last field change nothing")
            << 3 << "1.2" << QStringList{"8", "8", "8", "4"} << 3 << "";
        // A pasted "020" fills the last field like three typed digits, so the 5 typed after it is
        // not taken.
        QTest::newRow("a full last field pasted takes no more digits")
            << 0 << "1.2.3.020" << QStringList{"1", "2", "3", "20"} << 3 << "5";
    }
    void pastedAddressFillsTheFields() {
        QFETCH(int, clicked);
        QFETCH(QString, pasted);
        QFETCH(int, focusedAfter);
        QFETCH(QString, typedAfter);
        RecordingPrompter prompter;
        IpAddressEdit edit(prompter);
        edit.setAddress({8, 8, 8, 4});
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        // The clipboard is the application's, set before the double click selects the field's text
        // that the paste replaces.
        QApplication::clipboard()->setText(pasted);
        QTest::mouseDClick(edit.field(clicked), Qt::LeftButton);
        // Paste goes to the focused widget, the field the double click focused.
        QTest::keySequence(edit.window()->focusWidget(), QKeySequence::Paste);
        typeAsUser(edit, typedAfter);
        QTEST(shownFields(edit), "shown");
        QCOMPARE(edit.window()->focusWidget(), edit.field(focusedAfter));
    }
    void shownAddressAndEmptyFieldsAreZero() {
        RecordingPrompter prompter;
        IpAddressEdit edit(prompter);
        // The editor is never shown here; a fresh editor reads as all zeros.
        QCOMPARE(edit.address(), (std::array<std::uint8_t, 4>{}));
        edit.setAddress({192, 168, 0, 5});
        QCOMPARE(edit.field(0)->text(), QString("192"));
        // setAddress shows numbers without padding, so 5 is "5".
        QCOMPARE(edit.field(3)->text(), QString("5"));
        QCOMPARE(edit.address(), (std::array<std::uint8_t, 4>{192, 168, 0, 5}));
    }
};

// Creates the QApplication the widgets need and runs each private slot as a test; the moc include
// builds the Q_OBJECT class declared in this file.
QTEST_MAIN(IpAddressEditTest)
#include "ip_address_edit_test.moc"
