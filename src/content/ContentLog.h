#pragma once
// The Contents Control panel's log: one text, shown whole after every change. Operations
// either replace it or append to it; lines end with "\r\n".

#include <functional>
#include <string>
#include <utility>

class ContentLog {
public:
    ContentLog() = default;
    explicit ContentLog(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void replace(std::string text) {
        text_ = std::move(text);
        if (changed)
            changed();
    }
    void append(const std::string& lines) {
        text_ += lines;
        if (changed)
            changed();
    }

    // Called after every change: the panel puts the whole text into its log box.
    std::function<void()> changed;

private:
    std::string text_;
};
