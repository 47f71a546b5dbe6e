#pragma once
// A fifo that nobody writes to, for showing that a reader refuses it at once. A reader that
// blocks on it is freed after a while by opening and closing the writing end, so a test of a
// reader that waits fails instead of hanging.

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>

class UnblockingFifo {
public:
    explicit UnblockingFifo(std::string path) : path_(std::move(path)) {
        made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    }
    ~UnblockingFifo() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    UnblockingFifo(const UnblockingFifo&) = delete;
    UnblockingFifo& operator=(const UnblockingFifo&) = delete;

    bool made() const { return made_; }
    const std::string& path() const { return path_; }

    // True when `read` returned within the time a refusal takes; otherwise the reader is
    // freed and false is returned once it has ended.
    bool returnsAtOnce(const std::function<void()>& read,
                       std::chrono::milliseconds within = std::chrono::milliseconds(2000)) const {
        auto done = std::async(std::launch::async, read);
        if (done.wait_for(within) == std::future_status::ready) {
            done.get();
            return true;
        }
        // A reader blocked in its open is let go: the writer opens and goes, which reads as
        // an empty file.
        while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
        }
        done.get();
        return false;
    }

private:
    std::string path_;
    bool made_ = false;
};
