/*
 * Builds one QAction per declared command row and keeps the row and its action together in a map
 * keyed by the command, so menus, tool bars and window shortcuts all share the same action
 * objects. Triggering an action runs the row's handler and then refreshes every command, so each
 * enabled and checked rule is read again after each command.
 */
#include "app/CommandTable.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

void CommandTable::add(CommandRow row) {
    auto* action = new QAction(row.text, this);
    action->setObjectName(row.name);
    // An empty shortcut string means none; a shortcut that is set works only while its window is
    // the active one.
    if (*row.shortcut) {
        action->setShortcut(QKeySequence(row.shortcut));
        action->setShortcutContext(Qt::WindowShortcut);
    }
    if (row.picture)
        action->setIcon(upperToolBarIcon(*row.picture));
    // Menu items show the status prompt too, but not the tool-bar picture.
    action->setIconVisibleInMenu(false);
    action->setStatusTip(row.status);
    action->setToolTip(row.tip);
    // Only rows that carry a checked rule become checkable.
    action->setCheckable(static_cast<bool>(row.checked));
    const Command id = row.id;
    connect(action, &QAction::triggered, this, [this, id] {
        // The row is looked up in the map when the action fires, and the refresh after it runs
        // even when the row has nothing to run.
        if (const auto& run = entries_.at(id).row.run)
            run();
        refresh();
    });
    // Disabled until the first refresh, when everything its rules read exists.
    action->setEnabled(false);
    entries_.emplace(id, Entry{std::move(row), action});
}

QAction* CommandTable::action(Command id) const {
    return entries_.at(id).action;
}

QAction* CommandTable::actionWithShortcut(const QKeySequence& keys) const {
    // The empty check keeps commands without a shortcut from matching an empty key sequence.
    for (const auto& [id, entry] : entries_)
        if (!entry.action->shortcut().isEmpty() && entry.action->shortcut() == keys)
            return entry.action;
    return nullptr;
}

void CommandTable::fill(QWidget* menuOrToolBar, Layout entries) const {
    for (const std::optional<Command>& entry : entries) {
        if (entry) {
            menuOrToolBar->addAction(action(*entry));
            continue;
        }
        // Each empty layout entry gets a fresh separator action, owned by the widget it is added
        // to.
        auto* separator = new QAction(menuOrToolBar);
        separator->setSeparator(true);
        menuOrToolBar->addAction(separator);
    }
}

void CommandTable::addShortcuts(QWidget* window, Layout commands) const {
    for (const std::optional<Command>& entry : commands)
        if (entry)
            window->addAction(action(*entry));
}

void CommandTable::refresh() {
    for (const auto& [id, entry] : entries_)
        refresh(entry);
}

void CommandTable::refresh(const Entry& entry) const {
    const CommandRow& row = entry.row;
    // A row with run and no enabled rule is enabled; a row without run stays disabled whatever its
    // rule would say.
    entry.action->setEnabled(row.run && (!row.enabled || row.enabled()));
    if (row.checked)
        entry.action->setChecked(row.checked());
}
