#pragma once
// Runs the started routines once per frame, each on behalf of an owner.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/routine/Routine.h"

namespace blocks::platform {

class RoutineScheduler;

// Names one started routine; empty when the start was refused.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;

private:
    friend class RoutineScheduler;
    struct Task;
    explicit RoutineHandle(std::weak_ptr<Task> task) : _task(std::move(task)) {}
    std::weak_ptr<Task> _task;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait; later frames resume it in Tick.
    RoutineHandle Start(Routine routine, const void* owner);
    void Stop(const RoutineHandle& handle);
    void StopAllOf(const void* owner);
    void StopAll();

    // Advances every routine whose wait is over. Routines started during the tick wait
    // for the next one.
    void Tick(double now);
    // Frame-clock time at which waits started from now on begin; set when a frame begins, so
    // a wait started anywhere in a frame counts from that frame.
    void SetNow(double now) { _now = now; }
    double Now() const { return _now; }
    std::size_t RunningCount() const;

private:
    using Task = RoutineHandle::Task;
    void Resume(Task& task);
    void Finish(Task& task);
    void RemoveFinished();

    std::vector<std::shared_ptr<Task>> _tasks;
    double _now = 0;
    bool _ticking = false;
};

}  // namespace blocks::platform
