/*
 * Steps coroutines held as shared tasks: Start runs one up to its first wait, and Tick resumes
 * those whose wait has ended. Handles hold weak references, so a task that has left the list reads
 * as not running. Stopping, completing and failing all go through Finish, which puts off
 * destroying a frame that is being executed until Resume has control back. Finished tasks are
 * erased after the tick's loop, so a routine that starts and ends inside another's step does not
 * shift the loop's indexes.
 */
#include "platform/routine/RoutineScheduler.h"

#include <algorithm>

#include "log/Log.h"

namespace blocks::platform {

struct RoutineHandle::Task {
    Routine::Handle root;
    const void* owner = nullptr;
    bool running = false;  // inside Resume: its frame cannot be destroyed yet
    bool finished = false;
};

bool RoutineHandle::IsRunning() const {
    auto task = _task.lock();
    return task && !task->finished;
}

namespace {

// The innermost child is the coroutine that is suspended, so the wait is read from it and the
// resume goes to it rather than to the root.
Routine::Handle Leaf(Routine::Handle root) {
    while (root.promise().child) root = root.promise().child;
    return root;
}

bool WaitIsOver(const WaitCondition& wait, double now) {
    // Frame times are sums of float deltas; the tolerance keeps 6 x (1/60) from missing 0.1.
    constexpr double kTolerance = 1e-6;
    switch (wait.kind) {
        case WaitCondition::Kind::None:
        case WaitCondition::Kind::NextFrame: return true;
        case WaitCondition::Kind::Seconds: return now - wait.startTime + kTolerance >= wait.seconds;
        case WaitCondition::Kind::Until: return wait.Predicate();
        case WaitCondition::Kind::While: return !wait.Predicate();
    }
    return true;
}

}  // namespace

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    if (!routine.IsValid()) return {};
    auto task = std::make_shared<Task>();
    task->root = routine.Release();
    task->owner = owner;
    // The promise keeps the address of _now, so the scheduler must stay in place while tasks
    // exist.
    task->root.promise().clock = &_now;
    _tasks.push_back(task);
    Resume(*task);
    if (task->finished && !_ticking) RemoveFinished();
    return RoutineHandle(task);
}

void RoutineScheduler::Resume(Task& task) {
    task.running = true;
    Leaf(task.root).resume();
    task.running = false;
    if (task.finished) {  // stopped from inside its own step
        Finish(task);
        return;
    }
    if (task.root.done()) {
        // The error is logged and not passed on, so one failing routine does not keep Tick from
        // reaching the tasks after it.
        if (task.root.promise().error) {
            try {
                std::rethrow_exception(task.root.promise().error);
            } catch (const std::exception& error) {
                log::Error("Routine failed: {}", error.what());
            } catch (...) {
                log::Error("Routine failed with an unknown error");
            }
        }
        Finish(task);
    }
}

void RoutineScheduler::Finish(Task& task) {
    task.finished = true;
    // A frame still executing is only marked here; Resume calls Finish again once running is
    // false. The null root makes a repeated call return early.
    if (task.running || !task.root) return;
    task.root.destroy();
    task.root = nullptr;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto task = handle._task.lock()) Finish(*task);
}

void RoutineScheduler::StopAllOf(const void* owner) {
    for (auto& task : _tasks) {
        if (task->owner == owner && !task->finished) Finish(*task);
    }
}

void RoutineScheduler::StopAll() {
    for (auto& task : _tasks) Finish(*task);
    _tasks.clear();
}

void RoutineScheduler::Tick(double now) {
    _now = now;
    _ticking = true;
    std::size_t count = _tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto task = _tasks[i];  // keeps it alive if stopped during its own step
        if (task->finished) continue;
        if (WaitIsOver(Leaf(task->root).promise().wait, now)) Resume(*task);
    }
    _ticking = false;
    RemoveFinished();
}

void RoutineScheduler::RemoveFinished() {
    std::erase_if(_tasks, [](const std::shared_ptr<Task>& task) { return task->finished && !task->running; });
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(_tasks.begin(), _tasks.end(), [](const auto& task) { return !task->finished; }));
}

}  // namespace blocks::platform
