#include "platform/IpAddressEdit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

IpAddressEdit::IpAddressEdit(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QRegularExpression byte("^(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])?$");
    for (int i = 0; i < 4; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setValidator(new QRegularExpressionValidator(byte, edit));
        edit->setAlignment(Qt::AlignCenter);
        edit->setMaxLength(3);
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
    for (int i = 0; i < 4; ++i)
        fields_[i]->setText(QString::number(address[i]));
}

std::array<std::uint8_t, 4> IpAddressEdit::address() const {
    std::array<std::uint8_t, 4> address{};
    for (int i = 0; i < 4; ++i)
        address[i] = static_cast<std::uint8_t>(fields_[i]->text().toInt());
    return address;
}

void IpAddressEdit::fieldEdited(int index) {
    if (fields_[index]->text().size() == 3 && index < 3) {
        fields_[index + 1]->setFocus();
        fields_[index + 1]->selectAll();
    }
    emit fieldChanged();
}

bool IpAddressEdit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        for (int i = 0; i < 3; ++i)
            if (watched == fields_[i] && key->key() == Qt::Key_Period) {
                fields_[i + 1]->setFocus();
                fields_[i + 1]->selectAll();
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}
