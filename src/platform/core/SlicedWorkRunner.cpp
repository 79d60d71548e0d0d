// The browser's runner: the game has one thread, so the jobs run on the page's event loop
// between frames, steps at a time for a few milliseconds per turn, so frames keep coming.
#include <emscripten/eventloop.h>

#include <chrono>
#include <deque>

#include "platform/core/WorkRunner.h"

namespace blocks::platform {

namespace {

constexpr auto kTurn = std::chrono::milliseconds(3);

class SlicedWorkRunner final : public WorkRunner {
public:
    ~SlicedWorkRunner() override {
        if (_scheduled) emscripten_clear_timeout(_timeout);
    }

    void Post(Step job, std::function<void()> done) override {
        _jobs.push_back({std::move(job), std::move(done)});
        Schedule();
    }

    // One thread: what the caller would wait for runs now, after the jobs queued before it.
    void RunAndWait(const std::function<void()>& work) override {
        while (!_jobs.empty()) RunFront();
        work();
    }

    std::thread::id ThreadId() const override { return _thread; }

private:
    struct Job {
        Step step;
        std::function<void()> done;
    };

    void Schedule() {
        if (_scheduled || _jobs.empty()) return;
        _scheduled = true;
        _timeout = emscripten_set_timeout(&SlicedWorkRunner::Turn, 0, this);
    }

    static void Turn(void* runner) {
        auto& self = *static_cast<SlicedWorkRunner*>(runner);
        self._scheduled = false;
        const auto end = std::chrono::steady_clock::now() + kTurn;
        while (!self._jobs.empty() && std::chrono::steady_clock::now() < end) self.RunFront();
        self.Schedule();
    }

    void RunFront() {
        if (RunStep(_jobs.front().step)) return;
        Finished(std::move(_jobs.front().done));
        _jobs.pop_front();
    }

    std::deque<Job> _jobs;
    bool _scheduled = false;
    long _timeout = 0;
    std::thread::id _thread = std::this_thread::get_id();
};

}  // namespace

std::unique_ptr<WorkRunner> MakeWorkRunner() { return std::make_unique<SlicedWorkRunner>(); }

}  // namespace blocks::platform
