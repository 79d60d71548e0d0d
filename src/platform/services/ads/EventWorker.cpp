/*
 * Runs a batch of events in order on the work runner, then empties it for reuse.
 */
#include "platform/services/ads/EventWorker.h"

#include <exception>

#include "log/Log.h"

namespace blocks::platform::ads {

void EventWorker::Deliver(std::vector<std::function<void()>>& batch) {
    if (batch.empty()) return;
    _runner->RunAndWait([&batch] {
        for (auto& event : batch) {
            // Caught per event, so one failing handler does not keep later events from running.
            try {
                if (event) event();
            } catch (const std::exception& error) {
                log::Error("Demo ads: an event handler failed: {}", error.what());
            }
        }
    });
    batch.clear();
}

}  // namespace blocks::platform::ads
