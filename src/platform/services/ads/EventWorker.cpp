/*
 * Runs batches of callbacks on one thread owned by the object. Deliver hands Run a pointer to the
 * caller's vector and blocks until Run sets it back to null. That null is also the sign that the
 * vector may be cleared. Both directions share one mutex and one condition variable.
 */
#include "platform/services/ads/EventWorker.h"

#include <exception>

#include "log/Log.h"

namespace blocks::platform::ads {

EventWorker::EventWorker() : _thread([this] { Run(); }) {}

EventWorker::~EventWorker() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _thread.join();
}

void EventWorker::Deliver(std::vector<std::function<void()>>& batch) {
    if (batch.empty()) return;
    std::unique_lock lock(_mutex);
    _batch = &batch;
    _changed.notify_all();
    _changed.wait(lock, [this] { return _batch == nullptr; });
    batch.clear();
}

void EventWorker::Run() {
    std::unique_lock lock(_mutex);
    while (true) {
        _changed.wait(lock, [this] { return _stopping || _batch != nullptr; });
        // Stopping ends the thread only once no batch is pending.
        if (_batch == nullptr) return;
        auto* batch = _batch;
        lock.unlock();
        for (auto& event : *batch) {
            try {
                if (event) event();
            } catch (const std::exception& error) {
                log::Error("Demo ads: an event handler failed: {}", error.what());
            }
        }
        lock.lock();
        _batch = nullptr;
        _changed.notify_all();
    }
}

}  // namespace blocks::platform::ads
