#pragma once
// The callbacks a protocol client made, in order: each with its name, its code (an error, or
// the login's answer) and one number (bytes sent, a keep-alive's value). Recorded callbacks
// answer `callbackResult`.

#include <cstdint>
#include <string>
#include <vector>

struct ClientCall {
    std::string name;
    int code = 0;
    std::uint32_t value = 0;
    bool operator==(const ClientCall&) const = default;
};

class ClientCallbacks {
public:
    std::vector<ClientCall> calls;
    bool callbackResult = true;

protected:
    bool record(const char* name, int code, std::uint32_t value = 0) {
        calls.push_back({name, code, value});
        return callbackResult;
    }
};
