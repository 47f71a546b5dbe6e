#pragma once
// A file descriptor owned by one object, closed when it goes.

#include <utility>

#include <unistd.h>

class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int handle) : handle_(handle) {}
    ~FileHandle() { reset(); }
    FileHandle(FileHandle&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        if (this != &other)
            reset(std::exchange(other.handle_, -1));
        return *this;
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int get() const { return handle_; }
    bool valid() const { return handle_ >= 0; }
    void reset(int handle = -1) {
        if (handle_ >= 0)
            ::close(handle_);
        handle_ = handle;
    }
    // The descriptor, no longer this object's to close.
    int release() { return std::exchange(handle_, -1); }

private:
    int handle_ = -1;
};
