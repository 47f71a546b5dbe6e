#pragma once
// The login service's frames, records and service identifiers.

#include "link/WireBytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

struct ServiceID {
    std::array<std::uint32_t, 4> words{};
    bool operator==(const ServiceID&) const = default;
};

inline constexpr ServiceID FileTransferServiceID{{1, 0, 0, 0}};
inline constexpr ServiceID CommandServiceID{{2, 0, 2, 0}};
inline constexpr ServiceID VersionServiceID{{2, 0, 4, 0}};

struct ServiceLookupRecord {
    ServiceID id;
    std::uint32_t status = 1; // 0: the robot has the service
};

struct ServiceRequestRecord {
    ServiceID id;
    std::uint32_t address = 0; // a.b.c.d as a * 2^24 + b * 2^16 + c * 2^8 + d
    std::uint16_t port = 0;
    std::uint16_t reserved = 0;
    std::uint32_t status = 1; // 0: done
};

namespace qsl {

inline constexpr std::uint16_t ServiceManagerPort = 50000;

inline constexpr std::size_t HeaderSize = 8;
inline constexpr std::size_t FrameBufferSize = 1024;
inline constexpr std::size_t MaxBodySize = FrameBufferSize - HeaderSize;
inline constexpr std::size_t MaxBatch = 16;

inline constexpr std::size_t ServiceIDSize = 16;
inline constexpr std::size_t LookupAnswerSize = 20;
inline constexpr std::size_t RequestSize = 24;
inline constexpr std::size_t RequestAnswerSize = 28;
inline constexpr std::size_t ChallengeFixedSize = 12;
inline constexpr std::uint32_t ResponseBodySize = 24;

inline constexpr std::uint32_t ATCH = wire::tag("ATCH");
inline constexpr std::uint32_t ATRP = wire::tag("ATRP");
inline constexpr std::uint32_t ATRS = wire::tag("ATRS");
inline constexpr std::uint32_t RQOI = wire::tag("RQOI");
inline constexpr std::uint32_t LUSV = wire::tag("LUSV");
inline constexpr std::uint32_t SVST = wire::tag("SVST");
inline constexpr std::uint32_t OPSV = wire::tag("OPSV");
inline constexpr std::uint32_t CLSV = wire::tag("CLSV");
inline constexpr std::uint32_t SVRR = wire::tag("SVRR");
inline constexpr std::uint32_t KPAL = wire::tag("KPAL");
inline constexpr std::uint32_t KAST = wire::tag("KAST");

// The body length that follows a header from the robot, worked out in 64 bits because the
// count is the robot's; nothing for a tag the PC does not take.
std::optional<std::uint64_t> robotBodyLength(std::uint32_t tag, std::uint32_t count);
// The same for a header from the PC, as the robot's side reads it.
std::optional<std::uint64_t> pcBodyLength(std::uint32_t tag, std::uint32_t count);

void putServiceID(std::uint8_t* p, const ServiceID& id);
ServiceID getServiceID(const std::uint8_t* p);
void putHeader(std::uint8_t* p, std::uint32_t tag, std::uint32_t count);

} // namespace qsl
