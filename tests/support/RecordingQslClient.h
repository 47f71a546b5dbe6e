/*
 * A QslClient with no real transport: sendBytes stores a copy of each buffer in `sent` and returns
 * `sendResult`, closeTransport only counts, and each callback goes through the inherited record.
 * feed hands bytes to receiveBytes as if they had arrived on the connection.
 */
#pragma once
// A login client without a socket: what it sends and every callback it makes are recorded, and
// each callback answers from a setting.

#include "link/QslClient.h"
#include "support/ClientCallbacks.h"

#include <cstdint>
#include <string>
#include <vector>

class RecordingQslClient : public QslClient, public ClientCallbacks {
public:
    using Call = ClientCall;

    bool OnOpenConnection(int error) override { return record("OnOpenConnection", error); }
    bool OnRequestOwnerID(int error) override { return record("OnRequestOwnerID", error); }
    bool OnAuthCompletion(int code) override { return record("OnAuthCompletion", code); }
    bool OnLookupNetService(int error) override { return record("OnLookupNetService", error); }
    bool OnRequestNetService(int error) override { return record("OnRequestNetService", error); }
    bool OnKeepAlive(int error, std::uint32_t value) override {
        return record("OnKeepAlive", error, value);
    }

    void feed(const std::vector<std::uint8_t>& bytes) { receiveBytes(bytes.data(), bytes.size()); }

    std::vector<std::vector<std::uint8_t>> sent;
    int sendResult = 0;
    int transportCloses = 0;

protected:
    int sendBytes(const std::uint8_t* data, std::size_t size) override {
        // Each send becomes one element, copied from the caller's buffer; setting sendResult makes
        // every later send report that value.
        sent.emplace_back(data, data + size);
        return sendResult;
    }
    void closeTransport() override { ++transportCloses; }
};
