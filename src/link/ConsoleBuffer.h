#pragma once
// What the robot's console printed, as the panel's text box shows it. Filled by whichever
// thread reads the console and copied out by the GUI thread, so every use takes the lock.
// It never grows past its size: when it is full it is emptied and filling starts again.

#include <cstddef>
#include <mutex>
#include <string>

class ConsoleBuffer {
public:
    // 655,536 bytes, not 65,536: the size the panel has always had.
    static constexpr std::size_t DefaultCapacity = 655536;

    explicit ConsoleBuffer(std::size_t capacity = DefaultCapacity);

    void append(char byte);
    std::string snapshot() const;
    std::size_t size() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::string bytes_;
    std::size_t capacity_;
};
