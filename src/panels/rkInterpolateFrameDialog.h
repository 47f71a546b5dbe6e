#pragma once
// Asks for the in-between frames of a new keyframe and whether the number becomes the panel's
// default.

#include <QDialog>

class Prompter;
class QCheckBox;
class QLineEdit;

class rkInterpolateFrameDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int MinValue = 1;
    static constexpr int MaxValue = 32000;

    explicit rkInterpolateFrameDialog(Prompter& prompter, QWidget* parent = nullptr);

    int DoModal();

    int value = 100;
    bool setAsDefault = false;

    QLineEdit* valueEdit() const { return edit_; }
    QCheckBox* defaultBox() const { return defaultBox_; }

protected:
    void showEvent(QShowEvent* event) override;

public slots:
    void accept() override;

private:
    Prompter& prompter_;
    QLineEdit* edit_;
    QCheckBox* defaultBox_;
};
