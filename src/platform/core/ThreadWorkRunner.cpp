// The desktop's runner: one thread that runs the jobs in turn.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/core/WorkRunner.h"

namespace blocks::platform {

namespace {

// The worker waiting for jobs and callers waiting in RunAndWait share one condition variable,
// hence notify_all: waking just one could pick the wrong sleeper.
class ThreadWorkRunner final : public WorkRunner {
public:
    ThreadWorkRunner() : _thread([this] { Work(); }) {}
    ~ThreadWorkRunner() override {
        {
            // Set under the mutex, so the worker cannot test its wait condition, miss the change
            // and sleep through the notify.
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        _thread.join();
    }

    void Post(Step job, std::function<void()> done) override {
        {
            std::lock_guard lock(_mutex);
            _jobs.push_back({std::move(job), std::move(done)});
        }
        _wake.notify_all();
    }

    void RunAndWait(const std::function<void()>& work) override {
        bool ran = false;
        // Captures locals by reference, which holds because this call stays until `ran` is set.
        // Must not be called from the worker, which would wait for itself.
        Post([&] {
            work();
            std::lock_guard lock(_mutex);
            ran = true;
            _wake.notify_all();
            return false;
        }, {});
        std::unique_lock lock(_mutex);
        _wake.wait(lock, [&] { return ran; });
    }

    std::thread::id ThreadId() const override { return _thread.get_id(); }

private:
    struct Job {
        Step step;
        std::function<void()> done;
    };

    void Work() {
        std::unique_lock lock(_mutex);
        while (true) {
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_stopping) return;
            Job job = std::move(_jobs.front());
            _jobs.pop_front();
            // Unlocked while steps run, so Post never waits for a job.
            lock.unlock();
            bool more = true;
            while (more && !_stopping) more = RunStep(job.step);
            lock.lock();
            // A job cut short by stopping still has `more` set, so its `done` is dropped.
            if (!more) Finished(std::move(job.done));
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;  // guarded by _mutex
    std::atomic<bool> _stopping{false};
    // Declared last: the thread starts during construction and uses the members above.
    std::thread _thread;
};

}  // namespace

std::unique_ptr<WorkRunner> MakeWorkRunner() { return std::make_unique<ThreadWorkRunner>(); }

}  // namespace blocks::platform
