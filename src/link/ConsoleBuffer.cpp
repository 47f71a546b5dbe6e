/*
 * Every member takes mutex_, because the reader thread appends while the GUI thread copies. append
 * empties the whole buffer once it reaches capacity_: with a capacity of 4, the fourth byte clears
 * all four.
 */
#include "link/ConsoleBuffer.h"

ConsoleBuffer::ConsoleBuffer(std::size_t capacity) : capacity_(capacity) {
    bytes_.reserve(capacity_);
}

void ConsoleBuffer::append(char byte) {
    std::lock_guard lock(mutex_);
    bytes_.push_back(byte);
    if (bytes_.size() >= capacity_)
        bytes_.clear();
}

std::string ConsoleBuffer::snapshot() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

std::size_t ConsoleBuffer::size() const {
    std::lock_guard lock(mutex_);
    return bytes_.size();
}

void ConsoleBuffer::clear() {
    std::lock_guard lock(mutex_);
    bytes_.clear();
}
