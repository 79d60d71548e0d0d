#pragma once
// The wall clock ("now"), injectable so tests can move it. Frame time is a different clock.
// Ticks are the stored form of time stamps: 100-nanosecond units since midnight, 1 January
// of year 1, local time.
#include <chrono>
#include <cstdint>
#include <ctime>

namespace blocks::platform {

using Ticks = std::int64_t;

inline constexpr Ticks kTicksPerSecond = 10'000'000;
// Ticks from 0001-01-01 to 1970-01-01.
inline constexpr Ticks kUnixEpochTicks = 621'355'968'000'000'000;

class WallClock {
public:
    virtual ~WallClock() = default;
    // Local wall-clock time as ticks.
    virtual Ticks Now() const = 0;
};

class SystemWallClock final : public WallClock {
public:
    Ticks Now() const override {
        using namespace std::chrono;
        auto sinceEpoch = system_clock::now().time_since_epoch();
        auto seconds = duration_cast<std::chrono::seconds>(sinceEpoch).count();
        std::time_t asTime = static_cast<std::time_t>(seconds);
        std::tm local{};
        localtime_r(&asTime, &local);
        auto offset = static_cast<Ticks>(local.tm_gmtoff) * kTicksPerSecond;
        auto hundredNanos = duration_cast<duration<Ticks, std::ratio<1, 10'000'000>>>(sinceEpoch).count();
        return kUnixEpochTicks + hundredNanos + offset;
    }
};

// A clock that only moves when told to.
class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(Ticks start = kUnixEpochTicks) : _now(start) {}
    Ticks Now() const override { return _now; }
    void Set(Ticks now) { _now = now; }
    void AdvanceSeconds(double seconds) { _now += static_cast<Ticks>(seconds * kTicksPerSecond); }

private:
    Ticks _now;
};

}  // namespace blocks::platform
