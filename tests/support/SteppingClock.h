#pragma once
// A playback clock for window tests: every reading moves time on by a fixed step, so each pass
// of the playback loop shows the next frame whatever the machine's speed. `onTick` sees the
// milliseconds since the first reading, just before they are handed out.

#include "view/TickClock.h"

#include <cstdint>
#include <functional>

class SteppingClock : public TickClock {
public:
    explicit SteppingClock(std::int64_t stepMilliseconds = 16) : step_(stepMilliseconds) {}

    std::function<void(std::int64_t elapsed)> onTick;

    std::int64_t ticks() override {
        const std::int64_t elapsed = readings_++ * step_;
        if (onTick)
            onTick(elapsed);
        return Start + elapsed;
    }

    std::int64_t readings() const { return readings_; }

private:
    static constexpr std::int64_t Start = 100000;
    std::int64_t step_;
    std::int64_t readings_ = 0;
};
