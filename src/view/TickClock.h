#pragma once
// The millisecond tick count that playback turns into frames. Tests drive their own.

#include <cstdint>

class TickClock {
public:
    virtual ~TickClock() = default;
    virtual std::int64_t ticks() = 0;
};

// Milliseconds of the system's monotonic clock.
class SteadyTickClock : public TickClock {
public:
    std::int64_t ticks() override;
};
