#pragma once
// Display dialogs that answer from a script and record what they were asked.

#include "view/DisplayDialogs.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

class ScriptedDisplayDialogs : public DisplayDialogs {
public:
    struct Number {
        std::string label;
        int value; // the starting value shown
        bool operator==(const Number&) const = default;
    };

    // Scripted answers, taken in order; when none is left the dialog is cancelled.
    std::deque<std::optional<ColorBytes>> colors;
    std::deque<std::optional<int>> numbers;

    int colorDialogs = 0;
    std::vector<Number> asked;

    std::optional<ColorBytes> chooseColor() override {
        ++colorDialogs;
        return take(colors);
    }
    std::optional<int> askNumber(const std::string& label, int value) override {
        asked.push_back({label, value});
        return take(numbers);
    }

private:
    template <class T> static std::optional<T> take(std::deque<std::optional<T>>& answers) {
        if (answers.empty())
            return std::nullopt;
        std::optional<T> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
