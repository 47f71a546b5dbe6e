#pragma once
// The panels' dialogs are laid out in the 8-point font their controls were sized for.

class QWidget;

// Gives the dialog, and so every control in it made afterwards, that font.
void useDialogFont(QWidget& dialog);
