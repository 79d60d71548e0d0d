#pragma once
// What the service counts for its operators, written in the Prometheus text format:
// requests by route and status, their latency by route, store failures and open connections.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace blocks::server {

enum class Route { Health, Register, Name, Report, Page, IssueGame, SettleGame, Daily, Metrics, Other, Count };

class ServiceMetrics {
public:
    void CountRequest(Route route, int status, std::chrono::steady_clock::duration took);
    void CountStoreError() { ++_storeErrors; }

    // The exposition text; gauges read at the moment of asking.
    std::string Text(size_t openConnections, std::int64_t storeRetries) const;

private:
    static constexpr std::array<double, 12> kBounds = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                       0.05,   0.1,   0.25,   0.5,   1,    2.5};
    struct Latency {
        std::array<std::uint64_t, kBounds.size() + 1> buckets{};  // the last is +Inf
        double sum = 0;
        std::uint64_t count = 0;
    };

    mutable std::mutex _mutex;
    std::map<std::pair<Route, int>, std::uint64_t> _requests;
    std::array<Latency, static_cast<size_t>(Route::Count)> _latency{};
    std::atomic<std::uint64_t> _storeErrors{0};
};

}  // namespace blocks::server
