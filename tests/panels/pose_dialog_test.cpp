/*
 * Drives a shown rkPoseDialog with Qt Test clicks and keys, then checks the joint values through
 * TwentyJoints, the body getters, the shared PoseEdited flag, the table text and what reached the
 * settings and prompter. Before each test, init builds fresh joints, in-memory settings and a
 * recording prompter, and zeroes PoseEdited. It then shows the dialog and waits for it to be
 * exposed, and also active when a window manager runs, so typed keys reach its focused edit.
 * cleanup destroys the dialog before the joints, so every test starts from a newly built dialog.
 */
#include "TwentyJoints.h"

#include "motion/EditedFlags.h"
#include "panels/rkPoseDialog.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/WindowFrames.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

class PoseDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rowsShowCaptionsInRegistryOrder();
    void resetClearsJointsAndBodyButNotTheEditedFlag();
    void frontSwapButtonExchangesTheLegs();
    void typedValueWithEnterTakesItsWholePart();
    void spinStepAddsToTheEditedValue();
    void stepsPastTheWholeNumbersStopAtTheJointsLimit();
    void valueColumnFollowsTheFormatKey();
    void columnsFitEveryNameAndValueInBothLayouts();
    void captionKeyTwiceRestoresAndWritesEachTime();
    void selectJointRowFromTheView();
    void enterAppliesTheBodyEdits();
    void escapeDoesNotClose();

private:
    // Selects the table row, then calls RefreshValues, so a test that reads or types into
    // valueEdit sees the selected joint's current value.
    void selectRow(int row) {
        dialog->jointList()->selectRow(row);
        dialog->RefreshValues();
    }
    // Held by unique_ptr so that init can replace each object before every test; settings and
    // prompter are handed to the dialog's constructor by reference.
    std::unique_ptr<TwentyJoints> joints;
    std::unique_ptr<MemorySettings> settings;
    std::unique_ptr<RecordingPrompter> prompter;
    std::unique_ptr<rkPoseDialog> dialog;
};

void PoseDialogTest::init() {
    joints = std::make_unique<TwentyJoints>();
    settings = std::make_unique<MemorySettings>();
    prompter = std::make_unique<RecordingPrompter>();
    // PoseEdited is global and outlives the dialog, so it is zeroed here; otherwise an edit made
    // in one test would show up in the next test's checks.
    PoseEdited = 0;
    // No parent, so the dialog is a top-level window that can be shown, exposed and made active on
    // its own.
    dialog = std::make_unique<rkPoseDialog>(nullptr, *settings, *prompter);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // Keys go to the focused edit of the active window, as on a desktop.
    // A bare server shared by other tests activates no window of its own accord.
    if (windowManagerRuns())
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
}

void PoseDialogTest::cleanup() {
    // Destroyed in the reverse of the order init created them, the dialog first.
    dialog.reset();
    joints.reset();
}

// Twenty rows whose captions run in registry order from "Head: Tilt1" to "Tail: Pan", with row 0
// current when the dialog opens.
void PoseDialogTest::rowsShowCaptionsInRegistryOrder() {
    QTableWidget* list = dialog->jointList();
    QCOMPARE(list->rowCount(), 20);
    QCOMPARE(list->item(0, 0)->text(), QString("Head: Tilt1"));
    QCOMPARE(list->item(19, 0)->text(), QString("Tail: Pan"));
    QCOMPARE(list->horizontalHeaderItem(0)->text(), QString("PRM Name"));
    QCOMPARE(list->horizontalHeaderItem(1)->text(), QString("Value"));
    QCOMPARE(dialog->currentRow(), 0);
    QCOMPARE(dialog->windowTitle(), QString("Pose Control"));
    QVERIFY(dialog->button("Pose Capture")->isEnabled());
}

// Every joint is set to 17 and the roll and Z are changed, then Reset is clicked: row 3 goes to
// -3, row 18 to 5 and the rest to 0, and the body values go to 0, all shown in the edits and
// table.
void PoseDialogTest::resetClearsJointsAndBodyButNotTheEditedFlag() {
    for (int row = 0; row < 20; ++row)
        TwentyJoints::set(row, 17);
    dialog->SetRoll(4);
    dialog->SetZ(-9);
    // Zeroed after the setup calls, so the final check shows that Reset itself leaves the flag at
    // 0.
    PoseEdited = 0;
    QTest::mouseClick(dialog->button("Reset"), Qt::LeftButton);
    QCOMPARE(TwentyJoints::value(3), -3.0f);
    QCOMPARE(TwentyJoints::value(18), 5.0f);
    QCOMPARE(TwentyJoints::value(7), 0.0f);
    QCOMPARE(dialog->GetRoll(), 0);
    QCOMPARE(dialog->GetZ(), 0);
    QCOMPARE(dialog->bodyEdit(0)->text(), QString("0"));
    QCOMPARE(PoseEdited, 0);
    QCOMPARE(dialog->jointList()->item(3, 1)->text(), QString("-3"));
}

// Rows 6 to 8 get 10, 20, 30 and rows 12 to 14 get 1, 2, 3; frontSwap exchanges the two triples.
// frontFromLeft then copies rows 6 to 8, now 1, 2, 3, onto rows 12 to 14, so row 12 reads 1.
// Neither button sets PoseEdited.
void PoseDialogTest::frontSwapButtonExchangesTheLegs() {
    for (int j = 0; j < 3; ++j) {
        TwentyJoints::set(6 + j, 10.0f * (j + 1));
        TwentyJoints::set(12 + j, 1.0f + j);
    }
    QTest::mouseClick(dialog->button("frontSwap"), Qt::LeftButton);
    for (int j = 0; j < 3; ++j) {
        QCOMPARE(TwentyJoints::value(6 + j), 1.0f + j);
        QCOMPARE(TwentyJoints::value(12 + j), 10.0f * (j + 1));
    }
    QCOMPARE(dialog->jointList()->item(6, 1)->text(), QString("1"));
    QTest::mouseClick(dialog->button("frontFromLeft"), Qt::LeftButton);
    QCOMPARE(TwentyJoints::value(12), 1.0f);
    QCOMPARE(PoseEdited, 0);
}

// "12.7" with Return stores 12, the leading whole number. The edit and the table both are
// rewritten to "12", PoseEdited becomes 1, and Return leaves the dialog open.
void PoseDialogTest::typedValueWithEnterTakesItsWholePart() {
    selectRow(7);
    QLineEdit* edit = dialog->valueEdit();
    edit->setFocus();
    edit->setText("12.7");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(TwentyJoints::value(7), 12.0f);
    QCOMPARE(PoseEdited, 1);
    QCOMPARE(edit->text(), QString("12"));
    QCOMPARE(dialog->jointList()->item(7, 1)->text(), QString("12"));
    QVERIFY(dialog->isVisible());
}

// Each spin click applies to the joint at once: 45 + 1 = 46, then two steps down give 44.
void PoseDialogTest::spinStepAddsToTheEditedValue() {
    TwentyJoints::set(8, 45);
    selectRow(8);
    QCOMPARE(dialog->valueEdit()->text(), QString("45"));
    QTest::mouseClick(dialog->findChild<QToolButton*>("spinUp"), Qt::LeftButton);
    QCOMPARE(TwentyJoints::value(8), 46.0f);
    QCOMPARE(dialog->valueEdit()->text(), QString("46"));
    QCOMPARE(PoseEdited, 1);
    QTest::mouseClick(dialog->findChild<QToolButton*>("spinDown"), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QToolButton*>("spinDown"), Qt::LeftButton);
    QCOMPARE(TwentyJoints::value(8), 44.0f);
}

// The largest and the smallest whole number typed, then stepped beyond by the arrow key in the
// focused edit or by the spin button: the joint stops at its limit (+-180 here).
void PoseDialogTest::stepsPastTheWholeNumbersStopAtTheJointsLimit() {
    // One direction per entry: the text typed, the arrow key and the spin button that step past
    // it, and the joint value expected after that step.
    struct Step {
        const char* typed;
        Qt::Key key;
        const char* spin;
        float limit;
    };
    // The int maximum and minimum; one more step goes outside the int range, yet the joint is
    // expected to stop at +180 or -180.
    const Step steps[] = {{"2147483647", Qt::Key_Up, "spinUp", 180},
                          {"-2147483648", Qt::Key_Down, "spinDown", -180}};
    QLineEdit* edit = dialog->valueEdit();
    for (const Step& step : steps) {
        // Each direction runs twice from joint 8 at 0: once stepped by the arrow key in the edit,
        // once by the spin button.
        for (const bool byKey : {true, false}) {
            TwentyJoints::set(8, 0);
            selectRow(8);
            edit->setFocus();
            // selectAll makes the typed digits replace the shown "0", so the edit holds exactly
            // the typed text, as the next check confirms.
            edit->selectAll();
            QTest::keyClicks(edit, step.typed);
            QCOMPARE(edit->text(), QString(step.typed));
            if (byKey)
                QTest::keyClick(edit, step.key);
            else
                QTest::mouseClick(dialog->findChild<QToolButton*>(step.spin), Qt::LeftButton);
            QCOMPARE(TwentyJoints::value(8), step.limit);
            QCOMPARE(edit->text(), QString::number(int(step.limit)));
            QCOMPARE(PoseEdited, 1);
            // Cleared so that the next pass proves its own step set the flag again.
            PoseEdited = 0;
        }
    }
    // An arrow key steps by one, as the spin does.
    TwentyJoints::set(8, 45);
    selectRow(8);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(TwentyJoints::value(8), 46.0f);
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(TwentyJoints::value(8), 44.0f);
}

// 12.5 and -12.5 show as 12 and -12, cut toward zero. The F key on the list switches to six
// decimals and writes ShowValueFloat = 1 under 4000PoseDialog.
void PoseDialogTest::valueColumnFollowsTheFormatKey() {
    TwentyJoints::set(9, 12.5f);
    TwentyJoints::set(10, -12.5f);
    dialog->RefreshValues();
    QCOMPARE(dialog->jointList()->item(9, 1)->text(), QString("12"));
    QCOMPARE(dialog->jointList()->item(10, 1)->text(), QString("-12"));
    QTest::keyClick(dialog->jointList(), Qt::Key_F);
    QVERIFY(dialog->showValueFloat());
    QCOMPARE(dialog->jointList()->item(9, 1)->text(), QString("12.500000"));
    QCOMPARE(settings->getInt("4000PoseDialog", "ShowValueFloat", -1), 1);
}

// For whole and decimal values, each tried with captions and with raw names, every name must fit
// column 0, and the headers and the widest expected value must fit their columns.
void PoseDialogTest::columnsFitEveryNameAndValueInBothLayouts() {
    QTableWidget* list = dialog->jointList();
    // The delegate keeps this margin on each side of a cell's text.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    // Text width plus the margin on both sides must not exceed the column width; with a margin of
    // 3, text 80 pixels wide needs a column of at least 86.
    auto fits = [&](const QString& text, int column) {
        return list->fontMetrics().horizontalAdvance(text) + 2 * margin <=
               list->columnWidth(column);
    };
    int wholeValueWidth = 0, wholeNameWidth = 0;
    for (bool decimals : {false, true}) {
        // F and P are pressed only when the state differs, so the loops reach each layout whatever
        // state the dialog opened in.
        if (dialog->showValueFloat() != decimals)
            QTest::keyClick(list, Qt::Key_F);
        QCOMPARE(dialog->showValueFloat(), decimals);
        for (bool captions : {true, false}) {
            if (dialog->showPartName() != captions)
                QTest::keyClick(list, Qt::Key_P);
            for (int row = 0; row < list->rowCount(); ++row)
                QVERIFY2(fits(list->item(row, 0)->text(), 0),
                         qPrintable(list->item(row, 0)->text()));
        }
        QVERIFY(fits("PRM Name", 0));
        QVERIFY(fits("Value", 1));
        QVERIFY(fits(decimals ? "-123.456789" : "-123", 1));
        // The two columns fill the list: no blank strip beside them, nothing cut.
        const int both = list->columnWidth(0) + list->columnWidth(1);
        QVERIFY(both <= list->viewport()->width());
        // Up to 2 pixels of the viewport may stay uncovered by the two columns.
        QVERIFY(list->viewport()->width() - both <= 2);
        if (!decimals) {
            wholeValueWidth = list->columnWidth(1);
            wholeNameWidth = list->columnWidth(0);
        }
    }
    // F switches between a narrow value column with wide names and a wide one for decimals.
    QVERIFY(list->columnWidth(1) > wholeValueWidth);
    QVERIFY(list->columnWidth(0) < wholeNameWidth);
    // All twenty rows show without scrolling.
    QVERIFY(list->verticalScrollBar()->maximum() == 0);
}

// P first shows the raw joint path and stores ShowPartName = 0; a second P brings the caption back
// and stores 1. So each press writes the setting.
void PoseDialogTest::captionKeyTwiceRestoresAndWritesEachTime() {
    QTest::keyClick(dialog->jointList(), Qt::Key_P);
    QCOMPARE(dialog->jointList()->item(0, 0)->text(), QString("/r1/c1-Joint2:11"));
    QCOMPARE(settings->getInt("4000PoseDialog", "ShowPartName", -1), 0);
    QTest::keyClick(dialog->jointList(), Qt::Key_P);
    QCOMPARE(dialog->jointList()->item(0, 0)->text(), QString("Head: Tilt1"));
    QCOMPARE(settings->getInt("4000PoseDialog", "ShowPartName", -1), 1);
}

// A known joint path selects its row, 13 here, and RefreshValues keeps that row. An unknown path
// gives one "Unknown PRM Name" prompt and leaves row 13 selected.
void PoseDialogTest::selectJointRowFromTheView() {
    dialog->SelectJointRow("/r4/c1/c2-Joint2:42");
    QCOMPARE(dialog->jointList()->currentRow(), 13);
    dialog->RefreshValues();
    QCOMPARE(dialog->currentRow(), 13);
    dialog->SelectJointRow("/r9/nothing");
    QCOMPARE(prompter->texts(), std::vector<std::string>{"Unknown PRM Name"});
    QCOMPARE(dialog->jointList()->currentRow(), 13);
}

// Return in edit 0 applies the whole group in edit order: edit 0 gives roll 7 and edit 3 gives
// height -40. "x1" in edit 4 raises a single integer prompt.
void PoseDialogTest::enterAppliesTheBodyEdits() {
    // Each edit clicked, then typed into, as the user does.
    const std::pair<int, const char*> typed[] = {{0, "7"}, {3, "-40"}, {4, "x1"}, {5, "3"}};
    for (const auto& [edit, text] : typed) {
        QTest::mouseClick(dialog->bodyEdit(edit), Qt::LeftButton);
        dialog->bodyEdit(edit)->selectAll();
        QTest::keyClicks(dialog->bodyEdit(edit), text);
    }
    QTest::mouseClick(dialog->bodyEdit(0), Qt::LeftButton);
    QTest::keyClick(dialog->bodyEdit(0), Qt::Key_Return);
    QCOMPARE(dialog->GetRoll(), 7);
    QCOMPARE(dialog->GetHeight(), -40);
    // The value that is not a whole number and the ones after it keep their old values.
    QCOMPARE(dialog->GetX(), 0);
    QCOMPARE(dialog->GetZ(), 0);
    QCOMPARE(prompter->texts(), std::vector<std::string>{"Please enter an integer."});
}

// Escape pressed on the list must leave the dialog open.
void PoseDialogTest::escapeDoesNotClose() {
    QTest::keyClick(dialog->jointList(), Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
}

QTEST_MAIN(PoseDialogTest)
#include "pose_dialog_test.moc"
