#pragma once
// The thread the demo ad network delivers its events from, as a real SDK does. Deliver() hands
// a batch of events to the thread and returns once they have run, so the events arrive off the
// main thread while runs stay reproducible frame by frame.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace blocks::platform::ads {

class EventWorker {
public:
    EventWorker();
    ~EventWorker();
    EventWorker(const EventWorker&) = delete;
    EventWorker& operator=(const EventWorker&) = delete;

    void Deliver(std::vector<std::function<void()>>& batch);
    std::thread::id ThreadId() const { return _thread.get_id(); }

private:
    void Run();

    std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<std::function<void()>>* _batch = nullptr;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace blocks::platform::ads
