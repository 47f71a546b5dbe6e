/*
 * Shows a modeless progress dialog with a status label, a percentage label, a bar and a Cancel
 * button over a disabled owner. Create disables and records the owner. DestroyWindow, also run by
 * the destructor, enables the owner again and hides the dialog. SetPos pumps events before it
 * moves the bar. Cancel and Escape only set cancelled, which the caller polls.
 */
#include "panels/CProgressDialog.h"

#include "panels/ProgressPercent.h"
#include "platform/OwnedWindow.h"
#include "platform/QtText.h"
#include "platform/WindowPlacing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Keeps bar values within 0..65535, so 70000 becomes 65535 and -5 becomes 0.
int toWord(int value) {
    return std::clamp(value, 0, 65535);
}
} // namespace

// A caption id of 0 is stored as 105.
CProgressDialog::CProgressDialog(int id) : QDialog(nullptr), captionId(id == 0 ? 105 : id) {
    auto* layout = new QVBoxLayout(this);
    status_ = new QLabel;
    layout->addWidget(status_);
    percent_ = new QLabel(" 0 %");
    layout->addWidget(percent_);
    progress_ = new QProgressBar;
    progress_->setTextVisible(false);
    layout->addWidget(progress_);
    auto* cancel = new QPushButton("Cancel");
    // Enter must not reach Cancel: it does nothing in this window.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &CProgressDialog::reject);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    setMinimumWidth(340);
}

CProgressDialog::~CProgressDialog() {
    DestroyWindow();
}

bool CProgressDialog::Create(QWidget* owner) {
    QWidget* safeOwner = owner ? owner->window() : QApplication::activeWindow();
    // The dialog never owns itself: if it is the active window, it gets no owner.
    if (safeOwner == this)
        safeOwner = nullptr;
    owner_ = safeOwner;
    // Only an owner that was enabled is disabled and marked, so ReEnableOwner never enables a
    // window that something else disabled.
    if (owner_ && owner_->isEnabled()) {
        owner_->setEnabled(false);
        ownerDisabled_ = true;
    }
    // lower and upper may be set as fields before Create; they take effect here.
    progress_->setRange(toWord(lower), toWord(upper));
    progress_->setValue(toWord(lower));
    if (owner_)
        makeOwnedBy(*this, *owner_);
    setWindowTitle(QString());
    // Over the window whose command started it, not where the window manager puts a new one.
    moveOverWindow(*this, owner_);
    show();
    return true;
}

void CProgressDialog::DestroyWindow() {
    ReEnableOwner();
    hide();
}

void CProgressDialog::ReEnableOwner() {
    // owner_ is a QPointer, so an owner that was destroyed is null and skipped. The mark is
    // cleared either way, so a second call does nothing.
    if (ownerDisabled_ && owner_)
        owner_->setEnabled(true);
    ownerDisabled_ = false;
}

void CProgressDialog::SetStatus(const std::string& text) {
    status_->setText(toQString(text));
}

void CProgressDialog::SetRange(int newLower, int newUpper) {
    lower = newLower;
    upper = newUpper;
    progress_->setRange(toWord(lower), toWord(upper));
}

int CProgressDialog::SetPos(int position) {
    PumpMessages();
    int old = progress_->value();
    // The bar stays full for a position past its end; only the text wraps.
    progress_->setValue(std::clamp(toWord(position), progress_->minimum(), progress_->maximum()));
    UpdatePercent(position);
    return old;
}

void CProgressDialog::PumpMessages() {
    QApplication::processEvents();
}

void CProgressDialog::UpdatePercent(int position) {
    QString text = toQString(progressPercentText(position, lower, upper));
    // The label is written only when its text changes, and percentWrites_ counts those writes.
    if (percent_->text() != text) {
        percent_->setText(text);
        ++percentWrites_;
    }
}

void CProgressDialog::keyPressEvent(QKeyEvent* event) {
    // Enter would press the default Cancel button; here it does nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// accept does nothing, so nothing closes the dialog as accepted.
void CProgressDialog::accept() {}

void CProgressDialog::reject() {
    cancelled = true;
}
