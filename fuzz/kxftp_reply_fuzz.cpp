// Any bytes from the robot on the file-transfer control connection, cut into reads anywhere,
// end in replies handled in turn; no line grows past its cap and nothing is read twice.
#include "support/RecordingKxftpClient.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // The first byte picks the read size, the second the state the session is in.
    const std::size_t readSize = 1 + data[0] % 64;
    RecordingKxftpClient client;
    client.callbackResult = (data[1] & 8) == 0;
    if (data[1] & 1)
        client.LogOn("ZEDRUVWAGHomble", "ZEDRUVWAGHomble");
    if (data[1] & 2)
        client.upload("SO_NETMWC/VRN-5.MWC");
    const auto* text = reinterpret_cast<const char*>(data + 2);
    size -= 2;
    for (std::size_t at = 0; at < size; at += readSize)
        client.feed(std::string(text + at, std::min(readSize, size - at)));
    client.callbackResult = true;
    client.feed("");
    kxftp::ReplyReader reader;
    for (std::size_t at = 0; at < size;) {
        std::size_t taken = 0;
        reader.feed(text + at, size - at, taken);
        if (taken == 0 || reader.line().size() > kxftp::MaxReplyLine)
            __builtin_trap();
        at += taken;
    }
    if (client.state() < KxftpClient::Closed || client.state() > KxftpClient::Storing)
        __builtin_trap();
    return 0;
}
