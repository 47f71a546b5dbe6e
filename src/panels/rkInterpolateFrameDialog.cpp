/*
 * Asks for an interpolation frame count and whether to keep it as the default. showEvent loads
 * value and setAsDefault into the edit and check box on every show. accept rejects text that is
 * not an integer or lies outside MinValue to MaxValue, warning through the Prompter and keeping
 * the dialog open. Both fields are written back only when the entry is accepted.
 */
#include "panels/rkInterpolateFrameDialog.h"

#include "panels/DialogNumber.h"
#include "platform/Prompter.h"
#include "platform/QtText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

rkInterpolateFrameDialog::rkInterpolateFrameDialog(Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter) {
    setWindowTitle("number of interpolate frame");
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("number of interpolate frame"), 0, 0);
    edit_ = new QLineEdit;
    edit_->setAlignment(Qt::AlignRight);
    layout->addWidget(edit_, 0, 1);
    defaultBox_ = new QCheckBox("set as default value");
    layout->addWidget(defaultBox_, 1, 0, 1, 2);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &rkInterpolateFrameDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &rkInterpolateFrameDialog::reject);
    layout->addWidget(buttons, 0, 2, 2, 1);
}

int rkInterpolateFrameDialog::DoModal() {
    return exec();
}

void rkInterpolateFrameDialog::showEvent(QShowEvent* event) {
    edit_->setText(QString::number(value));
    defaultBox_->setChecked(setAsDefault);
    edit_->setFocus();
    edit_->selectAll();
    QDialog::showEvent(event);
}

void rkInterpolateFrameDialog::accept() {
    std::optional<int> number = parseDialogInt(toStdString(edit_->text()));
    const char* refusal = nullptr;
    // Declared at function scope so the c_str pointer taken from it stays valid until the message
    // is shown. Example: "abc" gives NotAnIntegerText, while 0 or 32001 gives the range text for 1
    // to 32000.
    std::string rangeText;
    if (!number) {
        refusal = NotAnIntegerText;
    } else if (*number < MinValue || *number > MaxValue) {
        rangeText = integerRangeText(MinValue, MaxValue);
        refusal = rangeText.c_str();
    }
    if (refusal) {
        prompter_.message(refusal, MessageIcon::Warning);
        edit_->setFocus();
        edit_->selectAll();
        return;
    }
    // Both outputs change together and only here, so a refusal or Cancel leaves the caller's value
    // and default flag as they were.
    value = *number;
    setAsDefault = defaultBox_->isChecked();
    QDialog::accept();
}
