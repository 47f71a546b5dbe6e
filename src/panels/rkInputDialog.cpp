/*
 * Shows a caller-chosen label and an integer, then returns the edited integer. showEvent copies
 * label and value into the widgets each time the dialog appears, so they must be set before
 * DoModal. accept parses the edit with parseDialogInt. Text that is not an integer brings a
 * warning and keeps the dialog open with value unchanged. Cancel also leaves value untouched.
 */
#include "panels/rkInputDialog.h"

#include "panels/DialogNumber.h"
#include "platform/Prompter.h"
#include "platform/QtText.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

rkInputDialog::rkInputDialog(Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter) {
    setWindowTitle("input");
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Input"), 0, 0);
    labelText_ = new QLabel("?");
    labelText_->setWordWrap(true);
    // Keeps room for two lines of label text, so a wrapped label does not change the dialog's
    // height.
    labelText_->setMinimumHeight(2 * fontMetrics().height());
    layout->addWidget(labelText_, 1, 0);
    edit_ = new QLineEdit;
    edit_->setAlignment(Qt::AlignRight);
    layout->addWidget(edit_, 2, 0);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &rkInputDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &rkInputDialog::reject);
    layout->addWidget(buttons, 0, 1, 3, 1);
    setFixedWidth(320);
}

int rkInputDialog::DoModal() {
    return exec();
}

// Reloads the widgets on every show, so a reused dialog shows the latest label and value, with the
// number selected for overtyping.
void rkInputDialog::showEvent(QShowEvent* event) {
    labelText_->setText(toQString(label));
    edit_->setText(QString::number(value));
    edit_->setFocus();
    edit_->selectAll();
    QDialog::showEvent(event);
}

// value is written only after a successful parse, so a refused entry or Cancel leaves the caller's
// number as it was.
void rkInputDialog::accept() {
    std::optional<int> number = parseDialogInt(toStdString(edit_->text()));
    if (!number) {
        prompter_.message(NotAnIntegerText, MessageIcon::Warning);
        edit_->setFocus();
        edit_->selectAll();
        return;
    }
    value = *number;
    QDialog::accept();
}
