/*
 * Works out, per tag, how long a frame's body is in each direction, and packs service identifiers
 * and headers into bytes through the wire helpers.
 */
#include "link/QslMessages.h"

namespace qsl {

// The count is widened before multiplying, so a large count cannot wrap. Example: SVST with count
// 3 gives 20 * 3 + 4 = 64 bytes.
std::optional<std::uint64_t> robotBodyLength(std::uint32_t tag, std::uint32_t count) {
    const std::uint64_t n = count;
    switch (tag) {
    case ATCH:
        return n;
    case SVST:
        return LookupAnswerSize * n + 4;
    case SVRR:
        return RequestAnswerSize * n;
    case ATRS:
    case RQOI:
    case KAST:
        return 0;
    default:
        return std::nullopt;
    }
}

// Example: OPSV or CLSV with count 2 gives 24 * 2 = 48 bytes; a tag not listed gives nothing.
std::optional<std::uint64_t> pcBodyLength(std::uint32_t tag, std::uint32_t count) {
    const std::uint64_t n = count;
    switch (tag) {
    case ATRP:
        return n;
    case LUSV:
        return ServiceIDSize * n;
    case OPSV:
    case CLSV:
        return RequestSize * n;
    case KPAL:
        return 0;
    default:
        return std::nullopt;
    }
}

// The four words go out as 16 bytes at 4-byte steps; getServiceID reads them back in the same
// order.
void putServiceID(std::uint8_t* p, const ServiceID& id) {
    for (std::size_t i = 0; i < id.words.size(); ++i)
        wire::putU32(p + 4 * i, id.words[i]);
}

ServiceID getServiceID(const std::uint8_t* p) {
    ServiceID id;
    for (std::size_t i = 0; i < id.words.size(); ++i)
        id.words[i] = wire::getU32(p + 4 * i);
    return id;
}

void putHeader(std::uint8_t* p, std::uint32_t tag, std::uint32_t count) {
    wire::putU32(p, tag);
    wire::putU32(p + 4, count);
}

} // namespace qsl
