// The millisecond tick counter of the searches and the commands that time
// them: a monotonic clock, with the fraction of a millisecond kept.
#pragma once

#include <chrono>

inline double tickCount() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
