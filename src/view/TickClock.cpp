/*
 * Counts whole milliseconds of std::chrono::steady_clock since its epoch.
 */
#include "view/TickClock.h"

#include <chrono>

std::int64_t SteadyTickClock::ticks() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
