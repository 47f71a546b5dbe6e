/*
 * Gives a widget its current font at 8 points.
 */
#include "panels/DialogFont.h"

#include <QWidget>

namespace {

constexpr int DialogPointSize = 8;

} // namespace

void useDialogFont(QWidget& dialog) {
    QFont font = dialog.font();
    font.setPointSize(DialogPointSize);
    dialog.setFont(font);
}
