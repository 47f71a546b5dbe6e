/*
 * Gathers whole frames out of the login service's byte stream into one fixed buffer. feed() fills
 * the 8-byte header, asks the body-length function given at construction how long the body is,
 * then fills the body; frame() views the buffer and next() rewinds it for the next header.
 */
#include "link/QslFrameAssembler.h"

#include <algorithm>
#include <cstring>

QslFrameAssembler::Status QslFrameAssembler::feed(const std::uint8_t* data, std::size_t size,
                                                  std::size_t& taken) {
    taken = 0;
    for (;;) {
        // Example: 5 header bytes held and 10 given: wanted is 3, so 3 are taken and the other 7
        // stay with the caller until the body length is known.
        const std::size_t wanted = expected_ - filled_;
        const std::size_t n = std::min(wanted, size - taken);
        if (n > 0) {
            std::memcpy(buffer_.data() + filled_, data + taken, n);
            filled_ += n;
            taken += n;
        }
        if (filled_ < expected_)
            return Status::NeedMore;
        // A body of length 0 ends here on the next pass without taking a byte.
        if (headerComplete_)
            return Status::Frame;
        const std::optional<std::uint64_t> body =
            bodyLength_(wire::getU32(buffer_.data()), wire::getU32(buffer_.data() + 4));
        if (!body)
            return Status::UnknownTag;
        // This check keeps header plus body inside the 1,024-byte buffer, so the memcpy above
        // never writes past its end.
        if (*body > qsl::MaxBodySize)
            return Status::TooLong;
        headerComplete_ = true;
        expected_ = qsl::HeaderSize + static_cast<std::size_t>(*body);
    }
}

QslFrame QslFrameAssembler::frame() const {
    return {wire::getU32(buffer_.data()), wire::getU32(buffer_.data() + 4),
            buffer_.data() + qsl::HeaderSize, filled_ - qsl::HeaderSize};
}

void QslFrameAssembler::next() {
    filled_ = 0;
    expected_ = qsl::HeaderSize;
    headerComplete_ = false;
}
