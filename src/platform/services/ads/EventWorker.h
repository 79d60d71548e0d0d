#pragma once
// Where the demo ad network delivers its events from, as a real SDK does from a thread of its
// own. Deliver() hands a batch of events to the network's work runner and returns once they
// have run, so the events arrive off the main thread on desktop (in the browser, on its one
// thread, after the calls that caused them) while runs stay reproducible frame by frame.
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/WorkRunner.h"

namespace blocks::platform::ads {

class EventWorker {
public:
    EventWorker() : _runner(MakeWorkRunner()) {}
    EventWorker(const EventWorker&) = delete;
    EventWorker& operator=(const EventWorker&) = delete;

    void Deliver(std::vector<std::function<void()>>& batch);
    std::thread::id ThreadId() const { return _runner->ThreadId(); }

private:
    std::unique_ptr<WorkRunner> _runner;
};

}  // namespace blocks::platform::ads
