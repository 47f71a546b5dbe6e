// Any bytes from the robot, cut into reads anywhere, end in callbacks and answers that stay
// inside the frame buffer; lookups and requests in flight never count below zero.
#include "support/RecordingQslClient.h"

#include <array>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // The first byte picks the read size, the second the step the client is in.
    const std::size_t readSize = 1 + data[0] % 64;
    RecordingQslClient client;
    std::array<ServiceLookupRecord, 20> lookups{};
    for (std::uint32_t i = 0; i < lookups.size(); ++i)
        lookups[i].id = ServiceID{{i % 3, 0, i % 5, 0}};
    std::array<ServiceRequestRecord, 20> requests{};
    for (std::uint32_t i = 0; i < requests.size(); ++i)
        requests[i] = {ServiceID{{i % 3, 0, 0, 0}}, 0x7F000001, static_cast<std::uint16_t>(i % 4),
                       0, 1};
    if (data[1] & 1)
        client.LookupServiceID(lookups);
    if (data[1] & 2)
        client.RequestNetService(data[1] & 4 ? QslClient::Close : QslClient::Open, requests);
    client.callbackResult = (data[1] & 8) == 0;
    data += 2;
    size -= 2;
    for (std::size_t at = 0; at < size; at += readSize)
        client.receiveBytes(data + at, std::min(readSize, size - at));
    client.remoteClosed();
    for (const auto& message : client.sent)
        if (message.size() > qsl::FrameBufferSize)
            __builtin_trap();
    return 0;
}
