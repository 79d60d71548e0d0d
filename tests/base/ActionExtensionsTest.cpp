#include "base/ActionExtensions.h"
#include "base/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "log/Log.h"

namespace blocks::base {
namespace {

TEST(ActionExtensionsTest, UnsetActionsAreSkipped) {
    Do(std::function<void()>{});
    Do(std::function<void(int, int)>{}, 1, 2);
}

TEST(ActionExtensionsTest, ErrorsAreDroppedOnlyInTheFormsWithArguments) {
    log::Capture capture;
    int seen = 0;
    std::function<void(int)> failing = [&seen](int value) {
        seen = value;
        throw std::runtime_error("boom");
    };
    EXPECT_NO_THROW(Do(failing, 7));
    EXPECT_EQ(seen, 7);
    EXPECT_TRUE(capture.Contains("boom"));
    std::function<void()> failingBare = [] { throw std::runtime_error("bare"); };
    EXPECT_THROW(Do(failingBare), std::runtime_error);
}

TEST(EventTest, HandlerMayRemoveItselfWhileRaised) {
    Event<int> event;
    int calls = 0;
    int id = 0;
    id = event.Add([&](int) {
        ++calls;
        event.Remove(id);
    });
    event.Add([&](int value) { calls += value; });
    event.Raise(10);
    event.Raise(10);
    EXPECT_EQ(calls, 21);
}

}  // namespace
}  // namespace blocks::base
