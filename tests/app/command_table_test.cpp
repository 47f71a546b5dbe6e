// The command table: rows make actions, the rules set their states, and every command run
// brings all states in line.
#include "app/CommandTable.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QtTest>

// Each test builds a table on a stack QObject owner, adds rows with designated initializers, and
// reads back the QAction the table made for each id; states are checked only after refresh() or a
// trigger.
class CommandTableTest : public QObject {
    Q_OBJECT
private slots:
    // The row's enabled rule returns true, yet with no run handler the action stays disabled after
    // refresh, so the handler's presence outranks the rule; name and text pass straight to
    // objectName and text.
    void aCommandWithoutAHandlerStaysDisabledWhateverItsRule() {
        QObject owner;
        CommandTable table(&owner);
        table.add({.id = Command::InstallMotion,
                   .name = "InstallMotion",
                   .text = "Install Motion(&I)",
                   .enabled = [] { return true; }});
        table.refresh();
        QVERIFY(!table.action(Command::InstallMotion)->isEnabled());
        QCOMPARE(table.action(Command::InstallMotion)->objectName(), QString("InstallMotion"));
        QCOMPARE(table.action(Command::InstallMotion)->text(), QString("Install Motion(&I)"));
    }

    // ExportMtnAll's rule reads loaded, which only OpenKfm's handler sets, so the export can only
    // turn on through a run or a refresh.
    void runningAnyCommandRefreshesEveryState() {
        QObject owner;
        CommandTable table(&owner);
        bool loaded = false;
        int exports = 0;
        table.add({.id = Command::OpenKfm, .name = "OpenKfm", .run = [&] { loaded = true; }});
        table.add({.id = Command::ExportMtnAll,
                   .name = "ExportMtnAll",
                   .run = [&] { ++exports; },
                   .enabled = [&] { return loaded; }});
        table.refresh();
        QVERIFY(table.action(Command::OpenKfm)->isEnabled());
        QVERIFY(!table.action(Command::ExportMtnAll)->isEnabled());
        // A trigger on a disabled QAction does nothing, so the handler is not run and exports
        // stays 0.
        table.action(Command::ExportMtnAll)->trigger();
        QCOMPARE(exports, 0);
        // Running OpenKfm sets loaded and then brings every row in line, which is why ExportMtnAll
        // is enabled at the next check with no refresh call.
        table.action(Command::OpenKfm)->trigger();
        QVERIFY(table.action(Command::ExportMtnAll)->isEnabled());
        table.action(Command::ExportMtnAll)->trigger();
        QCOMPARE(exports, 1);
        // A change made elsewhere shows at the next refresh.
        loaded = false;
        table.refresh();
        QVERIFY(!table.action(Command::ExportMtnAll)->isEnabled());
    }

    // A checked rule makes the action checkable, and the mark is read from that rule rather than
    // from Qt's own toggle on trigger.
    void aCheckMarkFollowsItsStateNotTheClick() {
        QObject owner;
        CommandTable table(&owner);
        bool shown = true;
        table.add({.id = Command::PoseControl,
                   .name = "PoseControl",
                   .run = [] {},
                   .checked = [&] { return shown; }});
        table.refresh();
        QAction* action = table.action(Command::PoseControl);
        QVERIFY(action->isCheckable());
        QVERIFY(action->isChecked());
        // Qt flips a checkable action when triggered, but the run's refresh sets it back from
        // shown, which is still true.
        action->trigger(); // the flag did not follow
        QVERIFY(action->isChecked());
        shown = false;
        table.refresh();
        QVERIFY(!action->isChecked());
    }

    // One row carries every display field; the others show that text alone or shortcut alone is
    // enough for fill and addShortcuts.
    void menusAndToolBarsTakeTheRowsTextsAndPictures() {
        QObject owner;
        CommandTable table(&owner);
        table.add({.id = Command::OpenKfm,
                   .name = "OpenKfm",
                   .text = "Open Kfm(&O)",
                   .picture = UpperButton::OpenKfm,
                   .status = "Open Kfm File",
                   .tip = "Open Kfm File",
                   .run = [] {}});
        table.add({.id = Command::Exit, .name = "Exit", .text = "Exit(&X)", .run = [] {}});
        table.add({.id = Command::ExportAllSortOfMtnKey,
                   .name = "ExportAllSortOfMtnKey",
                   .shortcut = "Alt+A",
                   .run = [] {}});
        QMenu menu;
        // fill takes optional ids: std::nullopt becomes a separator, so these three entries give
        // three actions with the separator in the middle.
        table.fill(&menu, {Command::OpenKfm, std::nullopt, Command::Exit});
        QCOMPARE(menu.actions().size(), 3);
        QVERIFY(menu.actions()[1]->isSeparator());
        QCOMPARE(menu.actions()[2]->text(), QString("Exit(&X)"));
        QToolBar bar;
        // On a tool bar the picture gives a non-null icon, the icon is kept out of menus, and the
        // status text passes through.
        table.fill(&bar, {Command::OpenKfm});
        QAction* open = bar.actions().front();
        QVERIFY(!open->icon().isNull());
        QVERIFY(!open->isIconVisibleInMenu());
        QCOMPARE(open->statusTip(), QString("Open Kfm File"));
        QWidget window;
        // addShortcuts puts the row's action on the widget itself with the row's shortcut and a
        // window-wide context, so the key works with no menu entry holding it.
        table.addShortcuts(&window, {Command::ExportAllSortOfMtnKey});
        QCOMPARE(window.actions().front()->shortcut(), QKeySequence("Alt+A"));
        QCOMPARE(window.actions().front()->shortcutContext(), Qt::WindowShortcut);
    }
};

// QTEST_MAIN makes the application and runs each private slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(CommandTableTest)
#include "command_table_test.moc"
