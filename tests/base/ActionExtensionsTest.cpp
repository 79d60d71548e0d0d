/*
 * Checks how Do treats an unset action and a throwing one: unset actions are passed over, and a
 * throw is logged and dropped when arguments are given but reaches the caller when there are none.
 */
#include "base/ActionExtensions.h"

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
    // Shows the action really ran with 7 before it threw.
    EXPECT_EQ(seen, 7);
    EXPECT_TRUE(capture.Contains("boom"));
    std::function<void()> failingBare = [] { throw std::runtime_error("bare"); };
    EXPECT_THROW(Do(failingBare), std::runtime_error);
}

}  // namespace
}  // namespace blocks::base
