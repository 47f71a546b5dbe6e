/*
 * Implements the display dialogs with Qt. A colour comes from QColorDialog, starting at white. A
 * number comes from a single rkInputDialog, made on first use and reused, with its label and value
 * reset each time.
 */
#include "view/QtDisplayDialogs.h"

#include "panels/rkInputDialog.h"

#include <QColorDialog>

QtDisplayDialogs::QtDisplayDialogs(Prompter& prompter, QWidget* parent)
    : prompter_(prompter), parent_(parent) {}

QtDisplayDialogs::~QtDisplayDialogs() = default;

std::optional<ColorBytes> QtDisplayDialogs::chooseColor() {
    const QColor color = QColorDialog::getColor(Qt::white, parent_);
    // A cancelled dialog gives an invalid colour.
    if (!color.isValid())
        return std::nullopt;
    return ColorBytes{color.red(), color.green(), color.blue()};
}

std::optional<int> QtDisplayDialogs::askNumber(const std::string& label, int value) {
    if (!input_)
        input_ = std::make_unique<rkInputDialog>(prompter_, parent_);
    input_->SetLabel(label);
    input_->value = value;
    if (input_->DoModal() != QDialog::Accepted)
        return std::nullopt;
    return input_->value;
}
