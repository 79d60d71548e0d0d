/*
 * Runs small coroutines on a component and checks on which frame they resume, end or are dropped.
 * StartRoutine runs the body up to its first wait, and later engine steps carry it on. The
 * routines report through pointers to counters, frame numbers or the journal, which must stay
 * valid for as long as the routine can be resumed. The owning component decides their lifetime,
 * since stopping, destroying or deactivating it ends them.
 */
#include <stdexcept>

#include "Harness.h"
#include "log/Log.h"

namespace blocks::platform::testing {
namespace {

Routine RecordAfterSeconds(double seconds, const Engine* engine, std::int64_t* endedAt) {
    co_await WaitSeconds{seconds};
    *endedAt = engine->Time().frameCount;
}

// Never returns by itself; it goes on until its owner or a handle stops it.
Routine CountFrames(int* frames) {
    for (;;) {
        co_await NextFrame{};
        ++*frames;
    }
}

Routine Child(std::vector<std::string>* journal) {
    journal->push_back("child begins");
    co_await NextFrame{};
    journal->push_back("child ends");
}

Routine Parent(std::vector<std::string>* journal) {
    journal->push_back("parent begins");
    co_await Child(journal);
    journal->push_back("parent resumes");
}

Routine WaitForFlag(const bool* flag, std::int64_t* endedAt, const Engine* engine) {
    // The predicate is a named local, so it lives in the coroutine frame for as long as the wait
    // needs it.
    auto raised = [flag] { return *flag; };
    co_await WaitUntil{raised};
    *endedAt = engine->Time().frameCount;
}

Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("broken step");
}

Routine StopsItself(Component* owner, int* steps) {
    ++*steps;
    co_await NextFrame{};
    ++*steps;
    // The routine is still executing when it is stopped, so its frame has to survive until the
    // next co_await; the third increment is never reached.
    owner->StopAllRoutines();
    co_await NextFrame{};
    ++*steps;
}

struct SecondsCase {
    double seconds;
    std::int64_t framesAfterStart;
};

class WaitSecondsTest : public EngineTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(WaitSecondsTest, EndsOnTheFrameTheClockPassesTheWait) {
    auto& probe = Add().AddComponent<Probe>();
    engine.Step();  // frame 1
    // -1 marks a routine that has not ended, as real frame counts are not negative.
    std::int64_t endedAt = -1;
    probe.StartRoutine(RecordAfterSeconds(GetParam().seconds, &engine, &endedAt));
    engine.StepFrames(120);
    EXPECT_EQ(endedAt, 1 + GetParam().framesAfterStart);
}

// Waits round up to whole frames: 0.1 s is 6, while 0.11 s is 6.6 and so takes 7. A wait of zero
// still costs one frame.
INSTANTIATE_TEST_SUITE_P(Durations, WaitSecondsTest,
                         ::testing::Values(SecondsCase{0.1, 6}, SecondsCase{0.5, 30}, SecondsCase{1.0 / 60, 1},
                                           SecondsCase{0.11, 7}, SecondsCase{0, 1}));

TEST_F(EngineTest, WaitStartedDuringAnUpdateCountsFromThatFrame) {
    auto& probe = Add().AddComponent<Probe>();
    std::int64_t endedAt = -1;
    probe.onUpdate = [&] {
        if (Frame() == 3) probe.StartRoutine(RecordAfterSeconds(0.1, &engine, &endedAt));
    };
    engine.StepFrames(20);
    // Started in frame 3, plus 6 frames for 0.1 s, gives 9.
    EXPECT_EQ(endedAt, 9);
}

TEST_F(EngineTest, RoutineRunsAtOnceUpToItsFirstWaitThenOncePerFrame) {
    auto& probe = Add().AddComponent<Probe>();
    int frames = 0;
    probe.StartRoutine(CountFrames(&frames));
    EXPECT_EQ(frames, 0);
    engine.StepFrames(3);
    EXPECT_EQ(frames, 3);
}

TEST_F(EngineTest, AwaitedRoutineRunsInsideItsParent) {
    auto& probe = Add().AddComponent<Probe>();
    probe.StartRoutine(Parent(&journal));
    EXPECT_EQ(journal, (std::vector<std::string>{"parent begins", "child begins"}));
    engine.Step();
    // One step is enough for both: the child's end resumes the parent in the same frame, with no
    // extra wait between them.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent resumes"}));
}

TEST_F(EngineTest, WaitUntilIsTestedOncePerFrameFromTheNextFrame) {
    auto& probe = Add().AddComponent<Probe>();
    bool flag = true;
    std::int64_t endedAt = -1;
    engine.Step();
    probe.StartRoutine(WaitForFlag(&flag, &endedAt, &engine));
    // The flag is already true, yet the condition is not tested at the start; the routine begins
    // after frame 1 and ends in frame 2.
    EXPECT_EQ(endedAt, -1);
    engine.Step();
    EXPECT_EQ(endedAt, 2);
}

TEST_F(EngineTest, StoppingOrDestroyingOrDeactivatingTheOwnerEndsTheRoutine) {
    int stopped = 0, destroyed = 0, deactivated = 0;
    auto& a = Add().AddComponent<Probe>();
    auto& b = Add().AddComponent<Probe>();
    auto& c = Add().AddComponent<Probe>();
    auto handle = a.StartRoutine(CountFrames(&stopped));
    b.StartRoutine(CountFrames(&destroyed));
    c.StartRoutine(CountFrames(&deactivated));
    engine.Step();
    a.StopRoutine(handle);
    b.Owner().Destroy();
    c.Owner().SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    engine.StepFrames(5);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(destroyed, 2);  // still runs in the frame of the destroy, gone after it
    EXPECT_EQ(deactivated, 1);
    EXPECT_EQ(engine.GetScene().Routines().RunningCount(), 0u);
}

TEST_F(EngineTest, RoutineMayStopItselfMidStep) {
    auto& probe = Add().AddComponent<Probe>();
    int steps = 0;
    probe.StartRoutine(StopsItself(&probe, &steps));
    engine.StepFrames(3);
    EXPECT_EQ(steps, 2);
}

TEST_F(EngineTest, FailingRoutineIsLoggedAndEnds) {
    log::Capture capture;
    auto& probe = Add().AddComponent<Probe>();
    auto handle = probe.StartRoutine(Throws());
    // The first step throws; the second shows that the engine carries on after the failure.
    engine.StepFrames(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(capture.Contains("Routine failed: broken step"));
}

TEST_F(EngineTest, RoutineOnInactiveObjectIsRefused) {
    auto& object = Add();
    auto& probe = object.AddComponent<Probe>();
    object.SetActive(false);
    int frames = 0;
    EXPECT_FALSE(probe.StartRoutine(CountFrames(&frames)).IsRunning());
}

}  // namespace
}  // namespace blocks::platform::testing
