#pragma once
// App time. The runtime advances it once per frame by the frame's delta; where the delta comes
// from (a real clock or a fixed step) is the caller's choice, so tests step exact times.

#include <chrono>
#include <cstdint>

namespace Engine {

struct Time {
    double time = 0.0;       // seconds since the app started, constant within a frame
    float deltaTime = 0.0f;  // seconds the current frame advanced the clock
    int64_t frameCount = 0;  // frames stepped so far, the current one included
};

// Due times compare with this slack so that a sum of float frame deltas that lands a hair short of
// a round number (12 * 1/60 != 0.2 in binary) still counts as having reached it.
inline constexpr double kTimeSlack = 1e-6;

inline bool HasReached(double now, double due) { return now + kTimeSlack >= due; }

// Source of real time for the frame loop.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() = 0;  // seconds, monotonic
};

class SteadyClock final : public Clock {
public:
    double Now() override { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// A clock that only moves when told to.
class ManualClock final : public Clock {
public:
    double Now() override { return now; }
    void Advance(double seconds) { now += seconds; }

private:
    double now = 0.0;
};

}  // namespace Engine
