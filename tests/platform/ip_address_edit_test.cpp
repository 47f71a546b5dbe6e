#include "platform/IpAddressEdit.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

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
