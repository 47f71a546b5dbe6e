#pragma once
// Each send a console connection made, with the sender's own time of it: pauses between sends
// are checked where they are made, not from when a busy test console happened to read them.

#include "link/ConsoleConnection.h"

#include <chrono>
#include <string>
#include <vector>

struct SendRecord {
    struct Send {
        std::string bytes;
        std::chrono::steady_clock::time_point at;
    };

    SendRecord() = default;
    SendRecord(const SendRecord&) = delete;
    SendRecord& operator=(const SendRecord&) = delete;
    // The console outlives the record: a send after a failed check must not write here.
    ~SendRecord() {
        if (watched_)
            watched_->setSendRecorder({});
    }

    void watch(ConsoleConnection& console) {
        watched_ = &console;
        console.setSendRecorder([this](std::string_view bytes) {
            sends.push_back({std::string(bytes), std::chrono::steady_clock::now()});
        });
    }
    // The time from the send before the i-th to the i-th.
    std::chrono::steady_clock::duration gapBefore(std::size_t i) const {
        return sends.at(i).at - sends.at(i - 1).at;
    }

    std::vector<Send> sends;

private:
    ConsoleConnection* watched_ = nullptr;
};
