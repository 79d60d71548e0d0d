#pragma once
// Work kept off the frame: CPU work the frame should not wait for (rendering the music,
// reading a document, the ad network's events). On desktop a runner has a thread of its own;
// in the browser, where the game has one thread, its jobs run on the page's event loop between
// frames, a few steps at a time. Jobs run one after the other in the order they were posted,
// never inside the call that posts them.
#include <functional>
#include <memory>
#include <thread>

#include "platform/core/MainThreadQueue.h"

namespace blocks::platform {

class WorkRunner {
public:
    // One step of a job, true while the job has more to do. A step should be short (about a
    // millisecond): in the browser a frame may wait for it.
    using Step = std::function<bool()>;

    // A job not yet finished stops between two of its steps; its `done` never runs.
    virtual ~WorkRunner() = default;

    // Queues a job; once it has finished, `done` runs on the main thread from DeliverCompleted().
    // A step that throws ends its job (logged); `done` still runs.
    virtual void Post(Step job, std::function<void()> done = {}) = 0;
    // Runs `work` on the runner after the jobs before it and returns once it has run: on
    // desktop on the runner's thread while the caller waits, in the browser at once.
    virtual void RunAndWait(const std::function<void()>& work) = 0;
    // The thread the jobs run on.
    virtual std::thread::id ThreadId() const = 0;

    // Main thread, once per frame: the `done` of finished jobs.
    void DeliverCompleted() { _finished.Drain(); }

protected:
    void Finished(std::function<void()> done) {
        if (done) _finished.Post(std::move(done));
    }
    // Runs one step; a step that throws is logged and ends its job.
    static bool RunStep(const Step& step) noexcept;

private:
    MainThreadQueue _finished;
};

// This platform's runner: a thread on desktop, slices between frames in the browser.
std::unique_ptr<WorkRunner> MakeWorkRunner();

}  // namespace blocks::platform
