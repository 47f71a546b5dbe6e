#include "platform/IpAddressEdit.h"

#include "platform/Prompter.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QValidator>

#include <optional>

namespace {

constexpr int FieldCount = 4;

// One field's number: one to three digits, leading zeros counting for nothing ("001" is 1),
// at most 255.
bool isByteText(const QString& text) {
    static const QRegularExpression digits("^[0-9]{1,3}$");
    return digits.match(text).hasMatch() && text.toInt() <= 255;
}

// The field's number as the field shows it once typed: without leading zeros.
QString byteText(const QString& text) {
    return text.isEmpty() ? text : QString::number(text.toInt());
}

// The fields a dotted text fills when it lands in field `index`: a whole address fills all
// four, a shorter one the fields from `index` on. Empty when a part is not a byte or the
// parts run past the last field.
struct DottedParts {
    int first = 0;
    QStringList parts;
};

std::optional<DottedParts> dottedParts(const QString& text, int index) {
    const QStringList parts = text.trimmed().split('.');
    if (parts.size() < 2 || parts.size() > FieldCount)
        return std::nullopt;
    for (const QString& part : parts)
        if (!isByteText(part))
            return std::nullopt;
    const int first = parts.size() == FieldCount ? 0 : index;
    if (first + parts.size() > FieldCount)
        return std::nullopt;
    return DottedParts{first, parts};
}

// Accepts a field's number while it is typed, and a dotted address pasted or dropped into
// the field, which the editor then spreads over the fields. Text put into a field that only
// showed its 0 takes the 0's place, on whichever side of it the cursor stood.
class FieldValidator : public QValidator {
public:
    FieldValidator(int index, const bool& showedOnlyItsZero, QObject* parent)
        : QValidator(parent), index_(index), showedOnlyItsZero_(showedOnlyItsZero) {}
    State validate(QString& input, int& cursor) const override {
        // The cursor stands after what was put in.
        if (showedOnlyItsZero_ && input.size() > 1) {
            if (cursor == input.size() && input.startsWith('0')) {
                input.remove(0, 1);
                --cursor;
            } else if (cursor == input.size() - 1 && input.endsWith('0')) {
                input.chop(1);
            }
        }
        if (input.isEmpty() || isByteText(input) || dottedParts(input, index_))
            return Acceptable;
        return Invalid;
    }

private:
    int index_;
    const bool& showedOnlyItsZero_;
};

// Room for a pasted address with blanks or a line end around it.
constexpr int FieldTextLimit = 32;

constexpr int FieldDigits = 3;

// The digit a key types into a field, if it types one.
std::optional<QChar> typedDigit(const QKeyEvent& key) {
    const QString text = key.text();
    if (text.size() != 1 || text[0] < '0' || text[0] > '9' ||
        key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    return text[0];
}

bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

} // namespace

IpAddressEdit::IpAddressEdit(Prompter& prompter, QWidget* parent)
    : QWidget(parent), prompter_(prompter) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < FieldCount; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setValidator(new FieldValidator(i, showedOnlyItsZero_[i], edit));
        edit->setAlignment(Qt::AlignCenter);
        edit->setMaxLength(FieldTextLimit);
        edit->setFixedWidth(QFontMetrics(edit->font()).horizontalAdvance("0000") + 8);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this, i] { fieldEdited(i); });
        fields_[i] = edit;
        if (i > 0)
            layout->addWidget(new QLabel(".", this));
        layout->addWidget(edit);
    }
    layout->addStretch(1);
    setFocusProxy(fields_[0]);
}

void IpAddressEdit::setAddress(const std::array<std::uint8_t, 4>& address) {
    for (int i = 0; i < FieldCount; ++i) {
        fields_[i]->setText(QString::number(address[i]));
        typedIn_[i] = false;
    }
    lastFieldFull_ = false;
}

std::array<std::uint8_t, 4> IpAddressEdit::address() const {
    std::array<std::uint8_t, 4> address{};
    for (int i = 0; i < FieldCount; ++i)
        address[i] = static_cast<std::uint8_t>(fields_[i]->text().toInt());
    return address;
}

void IpAddressEdit::fieldEdited(int index) {
    QLineEdit* edit = fields_[index];
    typedIn_[index] = true;
    if (edit->text().contains('.')) {
        spreadDottedText(index);
    } else if (edit->text().size() == FieldDigits) {
        // Three digits fill the field whatever they are, wherever the cursor stands.
        edit->setText(byteText(edit->text()));
        if (index < FieldCount - 1) {
            moveOn(index);
            movedOnTo_ = index + 1;
        } else {
            lastFieldFull_ = true;
        }
    }
    emit fieldChanged();
}

bool IpAddressEdit::takesDigit(int index, QChar digit) {
    QLineEdit* edit = fields_[index];
    if (index == FieldCount - 1 && lastFieldFull_ && !edit->hasSelectedText()) {
        QApplication::beep();
        return false;
    }
    QString after = edit->text();
    int at = edit->cursorPosition();
    if (showedOnlyItsZero_[index]) {
        after.clear();
        at = 0;
    } else if (edit->hasSelectedText()) {
        at = edit->selectionStart();
        after.remove(at, edit->selectionLength());
    }
    after.insert(at, digit);
    if (after.size() > FieldDigits) {
        QApplication::beep();
        return false;
    }
    if (after.toInt() > 255) {
        refuseAbove255(index, after.toInt());
        return false;
    }
    return true;
}

void IpAddressEdit::refuseAbove255(int index, int typed) {
    QLineEdit* edit = fields_[index];
    edit->setText("255");
    typedIn_[index] = true;
    emit fieldChanged();
    prompter_.message(
        toStdString(QString("%1 is not a valid entry. Please specify a value between 0 and 255.")
                        .arg(typed)),
        MessageIcon::Warning);
    // The user types the field again over the 255 it keeps, or moves on with a ".".
    edit->setFocus();
    edit->selectAll();
}

void IpAddressEdit::spreadDottedText(int index) {
    const std::optional<DottedParts> spread = dottedParts(fields_[index]->text(), index);
    if (!spread)
        return;
    for (int i = 0; i < spread->parts.size(); ++i)
        fields_[spread->first + i]->setText(byteText(spread->parts[i]));
    QLineEdit* last = fields_[spread->first + spread->parts.size() - 1];
    last->setFocus();
    last->end(false);
    movedOnTo_ = -1;
    lastFieldFull_ = spread->first + spread->parts.size() == FieldCount &&
                     spread->parts.back().size() == FieldDigits;
}

void IpAddressEdit::moveOn(int index) {
    leave(index);
    QLineEdit* next = fields_[index + 1];
    typedIn_[index + 1] = false;
    next->setFocus();
    next->selectAll();
}

void IpAddressEdit::moveBack(int index) {
    leave(index);
    QLineEdit* previous = fields_[index - 1];
    typedIn_[index - 1] = false;
    previous->setFocus();
    previous->end(false);
}

// The focus may move without telling the fields, while another window is active.
void IpAddressEdit::leave(int index) {
    fields_[index]->setText(byteText(fields_[index]->text()));
}

int IpAddressEdit::indexOf(QObject* watched) const {
    for (int i = 0; i < FieldCount; ++i)
        if (watched == fields_[i])
            return i;
    return -1;
}

bool IpAddressEdit::eventFilter(QObject* watched, QEvent* event) {
    const int index = indexOf(watched);
    if (index < 0)
        return QWidget::eventFilter(watched, event);
    QLineEdit* edit = fields_[index];
    if (event->type() == QEvent::MouseButtonPress)
        movedOnTo_ = -1;
    if (index == FieldCount - 1 && event->type() == QEvent::MouseButtonPress)
        lastFieldFull_ = false;
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)
        typedIn_[index] = false;
    if (event->type() == QEvent::FocusOut)
        leave(index);
    // An edit this event makes is judged against the field as the event found it.
    showedOnlyItsZero_[index] = !typedIn_[index] && edit->text() == "0" && !edit->hasSelectedText();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);

    const auto* key = static_cast<QKeyEvent*>(event);
    const bool justMovedHere = movedOnTo_ == index;
    movedOnTo_ = -1;
    if (key->key() == Qt::Key_Period) {
        if (!justMovedHere && !edit->text().isEmpty() && index < FieldCount - 1)
            moveOn(index);
        return true;
    }
    if (const std::optional<QChar> digit = typedDigit(*key)) {
        if (!takesDigit(index, *digit))
            return true;
    } else if (index == FieldCount - 1 && !isModifierKey(key->key())) {
        // A key that moves the cursor or edits the number makes room again.
        lastFieldFull_ = false;
    }
    if (key->key() == Qt::Key_Backspace && edit->cursorPosition() == 0 &&
        !edit->hasSelectedText() && index > 0) {
        moveBack(index);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
