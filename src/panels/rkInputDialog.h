#pragma once
// Asks for one whole number under a label chosen by the caller. The caller writes `value`,
// runs DoModal and reads `value` back when it returns QDialog::Accepted.

#include <QDialog>
#include <string>

class Prompter;
class QLabel;
class QLineEdit;

class rkInputDialog : public QDialog {
    Q_OBJECT
public:
    explicit rkInputDialog(Prompter& prompter, QWidget* parent = nullptr);

    void SetLabel(std::string text) { label = std::move(text); }
    int DoModal();

    std::string label = "unknown device";
    int value = 0;

    QLineEdit* valueEdit() const { return edit_; }

protected:
    void showEvent(QShowEvent* event) override;

public slots:
    void accept() override;

private:
    Prompter& prompter_;
    QLabel* labelText_;
    QLineEdit* edit_;
};
