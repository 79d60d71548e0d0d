// Work off the frame: jobs run in turn off the main thread, step by step, and their `done`
// runs only from DeliverCompleted(); a runner that goes away stops a job between two steps.
#include "platform/core/WorkRunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace blocks::platform {
namespace {

// Runs deliveries until the condition holds; the bound only stops a broken run.
bool DeliverUntil(WorkRunner& runner, const std::function<bool()>& condition) {
    for (int attempt = 0; attempt < 100'000 && !condition(); ++attempt) {
        std::this_thread::yield();
        runner.DeliverCompleted();
    }
    return condition();
}

TEST(WorkRunnerTest, JobsRunInTurnOffTheMainThreadAndAreDoneOnlyFromDeliverCompleted) {
    auto runner = MakeWorkRunner();
    std::vector<std::string> steps;  // written by the runner only until the jobs are done
    std::atomic<bool> offTheMainThread{true};
    const auto main = std::this_thread::get_id();
    std::vector<std::string> done;
    for (std::string name : {"a", "b"}) {
        auto count = std::make_shared<int>(0);
        runner->Post(
            [&, name, count] {
                if (std::this_thread::get_id() == main) offTheMainThread = false;
                steps.push_back(name + std::to_string(++*count));
                return *count < 3;
            },
            [&, name] {
                EXPECT_EQ(std::this_thread::get_id(), main);
                done.push_back(name);
            });
    }
    EXPECT_TRUE(done.empty()) << "never inside the call that posts";
    ASSERT_TRUE(DeliverUntil(*runner, [&] { return done.size() == 2; }));
    EXPECT_EQ(steps, (std::vector<std::string>{"a1", "a2", "a3", "b1", "b2", "b3"}));
    EXPECT_EQ(done, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(offTheMainThread);
    EXPECT_NE(runner->ThreadId(), main);
}

TEST(WorkRunnerTest, AThrowingStepEndsItsJobAndTheNextOneStillRuns) {
    auto runner = MakeWorkRunner();
    int steps = 0;
    bool failedDone = false, nextDone = false;
    runner->Post(
        [&]() -> bool {
            ++steps;
            throw std::runtime_error("broken");
        },
        [&] { failedDone = true; });
    runner->Post([] { return false; }, [&] { nextDone = true; });
    ASSERT_TRUE(DeliverUntil(*runner, [&] { return nextDone; }));
    EXPECT_TRUE(failedDone);
    EXPECT_EQ(steps, 1);
}

TEST(WorkRunnerTest, RunAndWaitRunsOnTheRunnerAfterTheJobsBeforeIt) {
    auto runner = MakeWorkRunner();
    std::vector<int> order;
    runner->Post([&] {
        order.push_back(1);
        return false;
    });
    std::thread::id ranOn;
    runner->RunAndWait([&] {
        order.push_back(2);
        ranOn = std::this_thread::get_id();
    });
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(ranOn, runner->ThreadId());
}

TEST(WorkRunnerTest, GoingAwayStopsAJobThatNeverEndsAndDropsItsDone) {
    std::atomic<int> steps{0};
    bool done = false;
    {
        auto runner = MakeWorkRunner();
        runner->Post([&] { return ++steps > 0; }, [&] { done = true; });
        while (steps < 3) std::this_thread::yield();
    }
    EXPECT_FALSE(done);
}

}  // namespace
}  // namespace blocks::platform
