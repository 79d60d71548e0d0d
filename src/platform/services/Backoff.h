#pragma once
// Waits between attempts at something that keeps failing (a service that is down): the first
// wait, doubled after each failure up to a cap, each cut short by a random share so that many
// clients that failed together do not all try again together.
#include <algorithm>
#include <cstdint>
#include <random>

namespace blocks::platform {

struct BackoffPolicy {
    double firstSeconds = 2;
    double maxSeconds = 300;
    double jitter = 0.5;  // share of each wait that may be cut off at random, 0 to 1
};

class Backoff {
public:
    explicit Backoff(BackoffPolicy policy = {}, std::uint32_t seed = std::random_device{}())
        : _policy(policy), _next(policy.firstSeconds), _random(seed) {}

    // Seconds to wait before the next attempt.
    double Next() {
        const double wait = std::clamp(_next, 0.0, _policy.maxSeconds);
        _next = std::min(wait * 2, _policy.maxSeconds);
        const double jitter = std::clamp(_policy.jitter, 0.0, 1.0);
        return wait * (1 - jitter * std::uniform_real_distribution<double>(0, 1)(_random));
    }
    // After a success: the next failure waits the first wait again.
    void Reset() { _next = _policy.firstSeconds; }

private:
    BackoffPolicy _policy;
    double _next;
    std::minstd_rand _random;
};

}  // namespace blocks::platform
