#pragma once
// The main window's commands, each declared once as a row: its menu text, shortcut, tool-bar
// picture, status text, handler and the rules of its enabled and checked states. Menus, tool
// bars and accelerators are built from the rows. The states follow their rules through one
// refresh, run after every command and whenever a state a rule reads reports a change.

#include "app/Command.h"
#include "app/ToolBarImages.h"

#include <QObject>

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>

class QAction;
class QKeySequence;
class QWidget;

struct CommandRow {
    Command id;
    const char* name;      // the action's object name
    const char* text = ""; // menu text with its mnemonic ("Open Kfm(&O)")
    const char* shortcut = "";
    std::optional<UpperButton> picture = {}; // on the upper tool bar
    const char* status = "";                 // status-bar prompt
    const char* tip = "";                    // tool tip of the tool-bar button
    // What the command does; none while it is still to be built, and then it stays disabled.
    std::function<void()> run = {};
    // None: enabled whenever it has something to run.
    std::function<bool()> enabled = {};
    // None: no check mark.
    std::function<bool()> checked = {};
};

class CommandTable : public QObject {
public:
    explicit CommandTable(QObject* parent) : QObject(parent) {}

    // Makes the command's action; a command is added once.
    void add(CommandRow row);
    QAction* action(Command id) const;
    // The command that this key sequence is the shortcut of; null for none.
    QAction* actionWithShortcut(const QKeySequence& keys) const;

    // An empty entry stands for a separator.
    using Layout = std::initializer_list<std::optional<Command>>;
    // A menu or a tool bar: both show the actions in order, separators as separators.
    void fill(QWidget* menuOrToolBar, Layout entries) const;
    // Accelerators of their own: their shortcuts work anywhere in the window.
    void addShortcuts(QWidget* window, Layout commands) const;

    // Every command's enabled and checked state from its rules.
    void refresh();

private:
    struct Entry {
        CommandRow row;
        QAction* action;
    };
    void refresh(const Entry& entry) const;

    std::map<Command, Entry> entries_;
};
