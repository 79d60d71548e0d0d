// The revive offer rules in their order, each refusal with its developer log line.
#include <gtest/gtest.h>

#include <ostream>

#include <optional>

#include "log/Log.h"
#include "revive/ReviveOffer.h"

namespace blocks::revive {
namespace {

// Checks the offer rules on a bare ReviveOffer, without engine or windows. Each case first makes a
// number of granted offers, then asks once more with its own settings and compares the answer, the
// count, the log and how often video readiness was asked. One ReviveOffer object serves the whole
// case, because it carries the count from the earlier offers into the one under test.
struct OfferCase {
    const char* name;
    std::optional<puzzle::Revive> revive;
    bool tutorial;
    int offersBefore;  // offers already made in this game (with an all-allowing mode)
    bool videoReady;
    bool offered;
    const char* logLine;  // the refusal's line; empty for an offer
};

void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

puzzle::MasterMode Mode(std::optional<puzzle::Revive> revive) {
    puzzle::MasterMode mode;
    mode.SetId("classic");
    mode.Revive = revive;
    return mode;
}

class ReviveOfferRules : public ::testing::TestWithParam<OfferCase> {};

TEST_P(ReviveOfferRules, TheFirstRuleThatAppliesDecides) {
    const auto& c = GetParam();
    ReviveOffer offer;
    auto roomy = Mode(puzzle::Revive{true, 100});
    // The count belongs to the offer object and not to the mode, so a mode allowing 100 can raise
    // it for a stricter one. CountUsedUp makes one offer here and is then refused at 1 of 1.
    for (int i = 0; i < c.offersBefore; ++i) ASSERT_TRUE(offer.TryOffer(roomy, {}, [] { return true; }));
    puzzle::GameArgument argument;
    argument.tutorial = c.tutorial;
    int readinessAsked = 0;
    auto ready = [&] {
        ++readinessAsked;
        return c.videoReady;
    };

    log::Capture capture;
    EXPECT_EQ(offer.TryOffer(Mode(c.revive), argument, ready), c.offered);

    // Only a granted offer raises the count: SecondOfTwo goes from 1 to 2, while CountUsedUp stays
    // at 1.
    EXPECT_EQ(offer.Count(), c.offersBefore + (c.offered ? 1 : 0));
    if (*c.logLine) {
        EXPECT_EQ(capture.Count(c.logLine), 1u) << ::testing::PrintToString(capture.Lines());
    } else {
        EXPECT_FALSE(capture.Contains("Revive")) << ::testing::PrintToString(capture.Lines());
    }
    // Readiness is asked once when every earlier rule has passed, and not at all after any other
    // refusal.
    bool readinessReached = c.offered || std::string(c.logLine) == "Rewarded Note Ready";
    EXPECT_EQ(readinessAsked, readinessReached ? 1 : 0) << "the ad network is asked last";
}

// NoReviveSettings is a tutorial game too, so its log line shows that missing settings are tested
// before the tutorial.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReviveOfferRules,
    ::testing::Values(
        OfferCase{"NoReviveSettings", std::nullopt, true, 0, true, false, "Revive Config Null"},
        OfferCase{"TutorialGame", puzzle::Revive{true, 1}, true, 0, true, false, "Game Is Tutorial"},
        OfferCase{"Disabled", puzzle::Revive{false, 1}, false, 0, true, false, "Revive disable"},
        OfferCase{"CountUsedUp", puzzle::Revive{true, 1}, false, 1, true, false,
                  "Revive Count 1 > reviveConfig.count 1"},
        OfferCase{"CountZero", puzzle::Revive{true, 0}, false, 0, true, false,
                  "Revive Count 0 > reviveConfig.count 0"},
        OfferCase{"NoVideoReady", puzzle::Revive{true, 1}, false, 0, false, false, "Rewarded Note Ready"},
        OfferCase{"Offered", puzzle::Revive{true, 1}, false, 0, true, true, ""},
        OfferCase{"SecondOfTwo", puzzle::Revive{true, 2}, false, 1, true, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReviveOffer, ADeclinedOfferStillCountsAndANewGameStartsAgain) {
    ReviveOffer offer;
    auto mode = Mode(puzzle::Revive{true, 1});
    auto ready = [] { return true; };
    ASSERT_TRUE(offer.TryOffer(mode, {}, ready));  // the player lets it run out
    // Nothing reports the decline; the count rose when the first offer was made.
    EXPECT_FALSE(offer.TryOffer(mode, {}, ready));

    offer.Reset();
    EXPECT_TRUE(offer.TryOffer(mode, {}, ready));
}

}  // namespace
}  // namespace blocks::revive
