#pragma once
// An IPv4 address editor: four fields of 0 to 255 between dots, most significant first.
// It types as the usual address control does: three digits fill a field whatever they are
// ("001" is 1) and move on to the next field, a "." moves on from a field that holds a number
// (but not again right after such a move), Backspace at the start of a field goes back to the
// end of the one before, and a dotted address typed or pasted into a field fills the fields.
// A digit typed or a text pasted into a field that only shows its 0 takes its place,
// wherever the cursor is; a full last field takes no more digits; a value above 255 is
// refused with a message and the field keeps 255, selected for the user to type again. A
// field shows its number without leading zeros once it is filled or left.

#include <QWidget>

#include <array>
#include <cstdint>

class Prompter;
class QLineEdit;

class IpAddressEdit : public QWidget {
    Q_OBJECT
public:
    explicit IpAddressEdit(Prompter& prompter, QWidget* parent = nullptr);

    void setAddress(const std::array<std::uint8_t, 4>& address);
    // An empty field counts as 0.
    std::array<std::uint8_t, 4> address() const;
    QLineEdit* field(int index) const { return fields_[index]; }

signals:
    // The user changed one of the fields.
    void fieldChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the field takes a digit typed at its cursor; the key is taken when not.
    bool takesDigit(int index, QChar digit);
    void refuseAbove255(int index, int typed);
    void fieldEdited(int index);
    // Puts the parts of a dotted text that landed in field `index` into their fields.
    void spreadDottedText(int index);
    void moveOn(int index);
    void moveBack(int index);
    // Shows the number of the field the focus leaves without leading zeros.
    void leave(int index);
    int indexOf(QObject* watched) const;

    Prompter& prompter_;
    std::array<QLineEdit*, 4> fields_{};
    // The field that a third digit just moved to, until the next key: a "." there is the
    // user's own separator, already taken by the move.
    int movedOnTo_ = -1;
    // Each field: the user typed into it since it took the focus.
    std::array<bool, 4> typedIn_{};
    // Each field as the latest event that reached it found it: showing only a 0 the user
    // did not type, nothing selected. A digit or a paste then takes that 0's place.
    std::array<bool, 4> showedOnlyItsZero_{};
    // The last field took three digits and has nowhere to move on to; its number may show
    // fewer ("020" shows 20).
    bool lastFieldFull_ = false;
};
