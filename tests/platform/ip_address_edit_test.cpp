#include "platform/IpAddressEdit.h"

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
    for (const QChar key : keys) {
        QWidget* focused = edit.window()->focusWidget();
        QVERIFY(focused);
        if (key == '<')
            QTest::keyClick(focused, Qt::Key_Backspace);
        else
            QTest::keyClick(focused, key.toLatin1());
    }
}

QStringList shownFields(const IpAddressEdit& edit) {
    QStringList shown;
    for (int i = 0; i < 4; ++i)
        shown << edit.field(i)->text();
    return shown;
}

} // namespace

Q_DECLARE_METATYPE(Address)

class IpAddressEditTest : public QObject {
    Q_OBJECT
private slots:
    void typedAddressMovesOnAtEachDot() {
        IpAddressEdit edit;
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QSignalSpy changed(&edit, &IpAddressEdit::fieldChanged);
        edit.field(0)->setFocus();
        QTest::keyClicks(edit.focusWidget(), "10.");
        QTest::keyClicks(edit.focusWidget(), "0.");
        QTest::keyClicks(edit.focusWidget(), "12.");
        QTest::keyClicks(edit.focusWidget(), "7");
        QCOMPARE(edit.address(), (std::array<std::uint8_t, 4>{10, 0, 12, 7}));
        QVERIFY(changed.count() >= 4);
    }
    void thirdDigitMovesOnAndNoFieldTakesMoreThan255() {
        IpAddressEdit edit;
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
        QTest::keyClicks(edit.field(2), "256");
        QCOMPARE(edit.field(2)->text(), QString("25"));
    }
    void typedAddressFillsEachFieldOnce_data() {
        QTest::addColumn<bool>("overAnAddress");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<Address>("address");
        // A dot right after the third digit's move is the separator the move already took.
        QTest::newRow("dot after a move stays")
            << false << "192.168.1.20" << QStringList{"192", "168", "1", "20"}
            << Address{192, 168, 1, 20};
        QTest::newRow("over an address")
            << true << "127.0.0.1" << QStringList{"127", "0", "0", "1"} << Address{127, 0, 0, 1};
        QTest::newRow("short fields")
            << false << "10.0.12.7" << QStringList{"10", "0", "12", "7"} << Address{10, 0, 12, 7};
        QTest::newRow("dot in an empty field stays")
            << false << "10..5" << QStringList{"10", "5", "", ""} << Address{10, 5, 0, 0};
        QTest::newRow("dot in the last field stays")
            << false << "1.2.3.4.5" << QStringList{"1", "2", "3", "45"} << Address{1, 2, 3, 45};
        QTest::newRow("above 255 refused")
            << false << "256.300" << QStringList{"25", "30", "", ""} << Address{25, 30, 0, 0};
        // Three digits fill a field whatever they are: "001" is 1, and a 0 after a 0 counts.
        QTest::newRow("zero-padded fields")
            << false << "192168001020" << QStringList{"192", "168", "1", "20"}
            << Address{192, 168, 1, 20};
        QTest::newRow("zero-padded zeros")
            << false << "010000000007" << QStringList{"10", "0", "0", "7"} << Address{10, 0, 0, 7};
        QTest::newRow("a zero after a zero, then a dot")
            << false << "10.00.5" << QStringList{"10", "0", "5", ""} << Address{10, 0, 5, 0};
        QTest::newRow("backspace in an empty field goes back")
            << false << "192.168<<<<<<3.5" << QStringList{"193", "5", "", ""}
            << Address{193, 5, 0, 0};
    }
    void typedAddressFillsEachFieldOnce() {
        QFETCH(bool, overAnAddress);
        QFETCH(QString, keys);
        IpAddressEdit edit;
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QSignalSpy changed(&edit, &IpAddressEdit::fieldChanged);
        if (overAnAddress) {
            edit.setAddress({192, 168, 1, 20});
            // A double click selects the first field's number, as a user starts over it.
            QTest::mouseDClick(edit.field(0), Qt::LeftButton);
            QCOMPARE(edit.field(0)->selectedText(), QString("192"));
        } else {
            QTest::mouseClick(edit.field(0), Qt::LeftButton);
        }
        QCOMPARE(edit.window()->focusWidget(), edit.field(0));
        typeAsUser(edit, keys);
        QTEST(shownFields(edit), "shown");
        QTEST(edit.address(), "address");
        QVERIFY(changed.count() > 0);
    }
    void aDigitTypedAfterAZeroTakesItsPlace_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("whole address") << "192.168.1.20" << QStringList{"192", "168", "1", "20"};
        QTest::newRow("one digit") << "7" << QStringList{"7", "0", "0", "0"};
        QTest::newRow("zero stays one zero") << "0" << QStringList{"0", "0", "0", "0"};
        QTest::newRow("zero-padded address")
            << "192168001020" << QStringList{"192", "168", "1", "20"};
    }
    void aDigitTypedAfterAZeroTakesItsPlace() {
        // The fields of a fresh setting show 0.0.0.0; the user clicks after the first 0.
        QFETCH(QString, keys);
        IpAddressEdit edit;
        edit.setAddress({0, 0, 0, 0});
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QLineEdit* first = edit.field(0);
        QTest::mouseClick(first, Qt::LeftButton, {},
                          QPoint(first->width() - 3, first->height() / 2));
        QCOMPARE(first->cursorPosition(), 1);
        typeAsUser(edit, keys);
        QTEST(shownFields(edit), "shown");
    }
    void pastedAddressFillsTheFields_data() {
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("focusedAfter");
        QTest::newRow("whole address into the third field")
            << 2 << "192.168.1.20" << QStringList{"192", "168", "1", "20"} << 3;
        QTest::newRow("with a line end") << 0 << " 10.0.0.7\n"
                                         << QStringList{"10", "0", "0", "7"} << 3;
        QTest::newRow("two parts from the clicked field")
            << 1 << "168.1" << QStringList{"8", "168", "1", "4"} << 2;
        QTest::newRow("a part above 255 changes nothing")
            << 0 << "192.168.1.256" << QStringList{"8", "8", "8", "4"} << 0;
        QTest::newRow("too many parts change nothing")
            << 0 << "1.2.3.4.5" << QStringList{"8", "8", "8", "4"} << 0;
        QTest::newRow("parts past the last field change nothing")
            << 3 << "1.2" << QStringList{"8", "8", "8", "4"} << 3;
    }
    void pastedAddressFillsTheFields() {
        QFETCH(int, clicked);
        QFETCH(QString, pasted);
        QFETCH(int, focusedAfter);
        IpAddressEdit edit;
        edit.setAddress({8, 8, 8, 4});
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QApplication::clipboard()->setText(pasted);
        QTest::mouseDClick(edit.field(clicked), Qt::LeftButton);
        QTest::keySequence(edit.window()->focusWidget(), QKeySequence::Paste);
        QTEST(shownFields(edit), "shown");
        QCOMPARE(edit.window()->focusWidget(), edit.field(focusedAfter));
    }
    void shownAddressAndEmptyFieldsAreZero() {
        IpAddressEdit edit;
        QCOMPARE(edit.address(), (std::array<std::uint8_t, 4>{}));
        edit.setAddress({192, 168, 0, 5});
        QCOMPARE(edit.field(0)->text(), QString("192"));
        QCOMPARE(edit.field(3)->text(), QString("5"));
        QCOMPARE(edit.address(), (std::array<std::uint8_t, 4>{192, 168, 0, 5}));
    }
};

QTEST_MAIN(IpAddressEditTest)
#include "ip_address_edit_test.moc"
