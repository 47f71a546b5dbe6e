#pragma once
// An IPv4 address editor: four fields of 0 to 255 between dots, most significant first.
// Typing a dot, or a third digit, moves on to the next field.

#include <QWidget>

#include <array>
#include <cstdint>

class QLineEdit;

class IpAddressEdit : public QWidget {
    Q_OBJECT
public:
    explicit IpAddressEdit(QWidget* parent = nullptr);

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
    void fieldEdited(int index);

    std::array<QLineEdit*, 4> fields_{};
};
