/*
 * Keeps running counts of answered requests and a latency histogram per route, and writes them out
 * as Prometheus text. CountRequest and Text take the same mutex, so a reading shows a request in
 * both the request counter and its route's histogram, or in neither. Buckets are stored apart and
 * added up only when the text is written. Store errors are an atomic counter outside that lock,
 * and the connection and retry figures are handed in by the caller.
 */
#include "server/ServiceMetrics.h"

#include <algorithm>
#include <sstream>

namespace blocks::server {
namespace {

const char* RouteName(Route route) {
    switch (route) {
        case Route::Health: return "healthz";
        case Route::Register: return "register";
        case Route::Name: return "name";
        case Route::Report: return "report";
        case Route::Page: return "page";
        case Route::IssueGame: return "issue_game";
        case Route::SettleGame: return "settle_game";
        case Route::Daily: return "daily";
        case Route::Metrics: return "metrics";
        default: return "other";
    }
}

}  // namespace

void ServiceMetrics::CountRequest(Route route, int status, std::chrono::steady_clock::duration took) {
    double seconds = std::chrono::duration<double>(took).count();
    // The first bound not below the time, since a Prometheus le bound is inclusive: 0.003 s gives
    // index 3 (bound 0.005) and exactly 2.5 s gives 11. At 3 s no bound fits, so the index is 12,
    // the +Inf slot.
    auto bucket = static_cast<size_t>(std::lower_bound(kBounds.begin(), kBounds.end(), seconds) - kBounds.begin());
    std::lock_guard lock(_mutex);
    ++_requests[{route, status}];
    // The route is used as an index, so it must stay below Route::Count.
    auto& latency = _latency[static_cast<size_t>(route)];
    ++latency.buckets[bucket];
    latency.sum += seconds;
    ++latency.count;
}

std::string ServiceMetrics::Text(size_t openConnections, std::int64_t storeRetries) const {
    std::ostringstream out;
    out << "# HELP blocks_scores_requests_total Requests answered, by route and status.\n"
           "# TYPE blocks_scores_requests_total counter\n";
    std::lock_guard lock(_mutex);
    for (const auto& [key, count] : _requests)
        out << "blocks_scores_requests_total{route=\"" << RouteName(key.first) << "\",status=\"" << key.second
            << "\"} " << count << "\n";
    out << "# HELP blocks_scores_request_duration_seconds Time from a complete request to its answer.\n"
           "# TYPE blocks_scores_request_duration_seconds histogram\n";
    for (size_t r = 0; r < _latency.size(); ++r) {
        const auto& latency = _latency[r];
        // A route with no requests yet gets no histogram lines.
        if (latency.count == 0) continue;
        auto name = RouteName(static_cast<Route>(r));
        // Prometheus buckets include the ones below them: stored counts of 2, 0 and 1 are written
        // as 2, 2 and 3, and the +Inf line ends equal to the count.
        std::uint64_t cumulative = 0;
        for (size_t b = 0; b < latency.buckets.size(); ++b) {
            cumulative += latency.buckets[b];
            out << "blocks_scores_request_duration_seconds_bucket{route=\"" << name << "\",le=\"";
            if (b < kBounds.size())
                out << kBounds[b];
            else
                out << "+Inf";
            out << "\"} " << cumulative << "\n";
        }
        out << "blocks_scores_request_duration_seconds_sum{route=\"" << name << "\"} " << latency.sum << "\n"
            << "blocks_scores_request_duration_seconds_count{route=\"" << name << "\"} " << latency.count << "\n";
    }
    out << "# HELP blocks_scores_store_errors_total Requests failed with 503 because the store failed.\n"
           "# TYPE blocks_scores_store_errors_total counter\n"
           "blocks_scores_store_errors_total " << _storeErrors.load() << "\n"
        << "# HELP blocks_scores_store_retries_total Store commands sent again (redirects, reconnections).\n"
           "# TYPE blocks_scores_store_retries_total counter\n"
           "blocks_scores_store_retries_total " << storeRetries << "\n"
        << "# HELP blocks_scores_open_connections Client connections open now.\n"
           "# TYPE blocks_scores_open_connections gauge\n"
           "blocks_scores_open_connections " << openConnections << "\n";
    return out.str();
}

}  // namespace blocks::server
