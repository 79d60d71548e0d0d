#pragma once
// The frame clock: read once per frame, it gives the frame's duration, its number and the
// time since start. Play uses the real clock; headless runs and tests the fixed 60 Hz one.
#include <chrono>
#include <cstdint>

namespace blocks::platform {

struct FrameTime {
    std::int64_t frameCount = 0;  // 1 on the first frame
    float deltaTime = 0;          // seconds since the previous frame
    double time = 0;              // frame-clock seconds since start (sum of the deltas)
    double realTime = 0;          // real seconds since start
};

class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Advances to the next frame and returns its time.
    virtual FrameTime NextFrame() = 0;
    const FrameTime& Current() const { return _current; }

protected:
    FrameTime _current;
};

// Every frame lasts exactly 1 / rate seconds; time is derived from the frame count so it
// never drifts.
class FixedFrameClock final : public FrameClock {
public:
    explicit FixedFrameClock(int rate = 60) : _rate(rate) {}
    FrameTime NextFrame() override {
        ++_current.frameCount;
        _current.deltaTime = 1.0f / static_cast<float>(_rate);
        _current.time = static_cast<double>(_current.frameCount) / _rate;
        _current.realTime = _current.time;
        return _current;
    }

private:
    int _rate;
};

// Measured frame durations, capped so that a stall (a debugger, a window drag, coming back
// from the background) does not jump animations forward.
class RealFrameClock final : public FrameClock {
public:
    static constexpr float kMaxDelta = 0.1f;

    FrameTime NextFrame() override {
        auto now = std::chrono::steady_clock::now();
        double sinceStart = std::chrono::duration<double>(now - _start).count();
        float delta = _current.frameCount == 0 ? 0.0f : static_cast<float>(sinceStart - _current.realTime);
        if (delta > kMaxDelta) delta = kMaxDelta;
        ++_current.frameCount;
        _current.deltaTime = delta;
        _current.time += delta;
        _current.realTime = sinceStart;
        return _current;
    }

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

}  // namespace blocks::platform
