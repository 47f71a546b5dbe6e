#pragma once
// The Contents Control panel's log: one text, shown whole after every change. Operations
// either replace it or append to it; lines end with "\r\n".

#include <string>

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void replaceLog(const std::string& text) = 0;
    virtual void appendLog(const std::string& text) = 0;
};

// A log kept in a string, for the batch tools and tests; counts how often it was shown.
class StringLog : public LogSink {
public:
    void replaceLog(const std::string& text) override {
        text_ = text;
        ++shown_;
    }
    void appendLog(const std::string& text) override {
        text_ += text;
        ++shown_;
    }
    const std::string& text() const { return text_; }
    int shown() const { return shown_; }

private:
    std::string text_;
    int shown_ = 0;
};
