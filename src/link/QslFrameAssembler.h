#pragma once
// Gathers the login service's frames from a byte stream however the reads split it: first the
// 8-byte header, then the body whose length follows from the tag, in one 1,024-byte buffer.

#include "link/QslMessages.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

struct QslFrame {
    std::uint32_t tag = 0;
    std::uint32_t count = 0;
    const std::uint8_t* body = nullptr;
    std::size_t bodySize = 0;
};

class QslFrameAssembler {
public:
    using BodyLength = std::optional<std::uint64_t> (*)(std::uint32_t tag, std::uint32_t count);

    enum class Status {
        NeedMore,   // every byte given was taken; the frame is not complete yet
        Frame,      // a frame is complete (frame()); call next() before feeding more
        UnknownTag, // the header names no frame this side takes
        TooLong,    // the announced body does not fit the buffer
    };

    explicit QslFrameAssembler(BodyLength bodyLength) : bodyLength_(bodyLength) {}

    // Takes bytes up to the end of the current frame; `taken` says how many.
    Status feed(const std::uint8_t* data, std::size_t size, std::size_t& taken);
    QslFrame frame() const;
    // Expect a new header at the start of the buffer.
    void next();
    void reset() { next(); }

private:
    BodyLength bodyLength_;
    std::array<std::uint8_t, qsl::FrameBufferSize> buffer_{};
    std::size_t filled_ = 0;
    std::size_t expected_ = qsl::HeaderSize;
    bool headerComplete_ = false;
};
