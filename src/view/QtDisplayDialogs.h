#pragma once
// The display options' dialogs through Qt: QColorDialog, and one rkInputDialog shown again
// for each number.

#include "view/DisplayDialogs.h"

#include <memory>

class Prompter;
class QWidget;
class rkInputDialog;

class QtDisplayDialogs : public DisplayDialogs {
public:
    // The prompter warns about a number that is not one; both outlive this object.
    QtDisplayDialogs(Prompter& prompter, QWidget* parent);
    ~QtDisplayDialogs() override;

    std::optional<ColorBytes> chooseColor() override;
    std::optional<int> askNumber(const std::string& label, int value) override;

private:
    Prompter& prompter_;
    QWidget* parent_;
    std::unique_ptr<rkInputDialog> input_; // made at the first number
};
