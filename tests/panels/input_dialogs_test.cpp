/*
 * Drives the input dialogs and the progress dialog directly by calling accept(), reject() and
 * their setters. The number dialogs report a refusal through the RecordingPrompter they are given
 * and stay open with their value unchanged, so a test reads the refusal text from the prompter.
 * The progress dialog tests show that Escape, close() and Enter do not end it, that its percent
 * label is rewritten only when the percent changes, and that it disables its owner for as long as
 * it exists.
 */
#include "panels/CProgressDialog.h"
#include "panels/rkInputDialog.h"
#include "panels/rkInterpolateFrameDialog.h"
#include "support/RecordingPrompter.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

class InputDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void interpolateDialogAcceptsItsBounds_data();
    void interpolateDialogAcceptsItsBounds();
    void interpolateDialogCancelKeepsValues();
    void inputDialogAcceptsNegativeAndZero();
    void inputDialogRefusesText();
    void progressCancelOnlyRecords();
    void progressEnterDoesNothing();
    void progressPercentWrittenOnlyOnChange();
    void progressReEnablesOwnerWhenDestroyed();
    void progressOpensWithEmptyCaption();
};

// The accepted range is 1 to 32000 inclusive; out-of-range numbers and text get different
// refusals.
void InputDialogsTest::interpolateDialogAcceptsItsBounds_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("1") << "1" << true << "";
    QTest::newRow("32000") << "32000" << true << "";
    QTest::newRow("0") << "0" << false << "Please enter an integer between 1 and 32000.";
    QTest::newRow("32001") << "32001" << false << "Please enter an integer between 1 and 32000.";
    QTest::newRow("text") << "ten" << false << "Please enter an integer.";
}

void InputDialogsTest::interpolateDialogAcceptsItsBounds() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, refusal);
    RecordingPrompter prompter;
    rkInterpolateFrameDialog dialog(prompter);
    dialog.value = 10;
    dialog.show();
    QCOMPARE(dialog.valueEdit()->text(), QString("10"));
    dialog.valueEdit()->setText(typed);
    // The default box is checked in every row so that an accept can be seen to copy it into
    // setAsDefault.
    dialog.defaultBox()->setChecked(true);
    dialog.accept();
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    if (accepted) {
        QCOMPARE(dialog.value, typed.toInt());
        QVERIFY(dialog.setAsDefault);
    } else {
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.value, 10);
        // Exactly one refusal is shown per failed accept; size_t(1) matches the type
        // texts().size() returns, as QCOMPARE needs.
        QCOMPARE(prompter.texts().size(), size_t(1));
        QCOMPARE(QString::fromStdString(prompter.texts()[0]), refusal);
    }
}

void InputDialogsTest::interpolateDialogCancelKeepsValues() {
    RecordingPrompter prompter;
    rkInterpolateFrameDialog dialog(prompter);
    // 100 is the dialog's own starting value; reject() copies neither the typed 55 nor the checked
    // box.
    QCOMPARE(dialog.value, 100);
    dialog.show();
    dialog.valueEdit()->setText("55");
    dialog.defaultBox()->setChecked(true);
    dialog.reject();
    QCOMPARE(dialog.value, 100);
    QVERIFY(!dialog.setAsDefault);
}

void InputDialogsTest::inputDialogAcceptsNegativeAndZero() {
    RecordingPrompter prompter;
    rkInputDialog dialog(prompter);
    // Before SetLabel the label holds this default text.
    QCOMPARE(QString::fromStdString(dialog.label), QString("unknown device"));
    for (int number : {-25, 0}) {
        dialog.SetLabel("speed");
        dialog.value = 7;
        dialog.show();
        QCOMPARE(dialog.valueEdit()->text(), QString("7"));
        dialog.valueEdit()->setText(QString::number(number));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.value, number);
    }
    QVERIFY(prompter.texts().empty());
}

void InputDialogsTest::inputDialogRefusesText() {
    RecordingPrompter prompter;
    rkInputDialog dialog(prompter);
    dialog.show();
    // A decimal counts as text here, not as a number to be rounded.
    dialog.valueEdit()->setText("1.5");
    dialog.accept();
    QVERIFY(dialog.isVisible());
    QCOMPARE(prompter.texts(), std::vector<std::string>{"Please enter an integer."});
}

void InputDialogsTest::progressCancelOnlyRecords() {
    CProgressDialog dialog;
    QVERIFY(dialog.Create());
    // Escape only sets cancelled; the window stays up, and close() does not hide it either, so the
    // dialog ends only through DestroyWindow.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.cancelled);
    QVERIFY(dialog.isVisible());
    dialog.close();
    QVERIFY(dialog.isVisible());
    dialog.DestroyWindow();
}

void InputDialogsTest::progressEnterDoesNothing() {
    CProgressDialog dialog;
    QVERIFY(dialog.Create());
    dialog.activateWindow();
    QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.cancelled);
    dialog.DestroyWindow();
}

void InputDialogsTest::progressPercentWrittenOnlyOnChange() {
    CProgressDialog dialog;
    QVERIFY(dialog.Create());
    dialog.SetRange(0, 20);
    dialog.SetPos(0);
    // The count is taken after SetPos(0) so that only the writes for 7 are counted: 7 of 20 is
    // 35%, and the repeated 7 writes nothing.
    int writes = dialog.PercentTextWrites();
    dialog.SetPos(7);
    dialog.SetPos(7);
    QCOMPARE(dialog.PercentTextWrites(), writes + 1);
    QCOMPARE(dialog.percentLabel()->text(), QString("35%"));
    dialog.SetPos(30);
    QCOMPARE(dialog.percentLabel()->text(), QString("50%"));
    // A position past the range leaves the bar at its maximum 20.
    QCOMPARE(dialog.progressBar()->value(), 20);
    dialog.DestroyWindow();
}

void InputDialogsTest::progressReEnablesOwnerWhenDestroyed() {
    QWidget owner;
    owner.show();
    {
        CProgressDialog dialog;
        // Create with an owner disables it until the dialog is destroyed at the end of the block.
        QVERIFY(dialog.Create(&owner));
        QVERIFY(!owner.isEnabled());
    }
    QVERIFY(owner.isEnabled());
}

void InputDialogsTest::progressOpensWithEmptyCaption() {
    CProgressDialog dialog(0);
    QVERIFY(dialog.Create());
    QCOMPARE(dialog.windowTitle(), QString());
    QCOMPARE(dialog.captionId, 105);
    dialog.DestroyWindow();
}

QTEST_MAIN(InputDialogsTest)
#include "input_dialogs_test.moc"
