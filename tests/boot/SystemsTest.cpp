// The installer's bindings and the frame-rate overlay.
#include <gtest/gtest.h>

#include "boot/FPSCounter.h"
#include "boot/ProcessUpdate.h"
#include "boot/SystemInstaller.h"
#include "log/Log.h"
#include "platform/app/Engine.h"
#include "platform/ui/Text.h"

namespace blocks::boot {
namespace {

// Bindings are looked up by exact class. The component returned by Add must be the one the
// container hands back for ProcessUpdate, while a lookup by Component finds nothing, so code that
// injects a base class gets null. The container also resolves itself, although the test adds no
// such system.
TEST(SystemInstallerTest, BindsEachSystemUnderItsOwnClassOnlyAndLogsItsObject) {
    // The level is lowered before the capture starts, so that a bind line logged at debug level is
    // not filtered out.
    log::SetLevel("debug");
    log::Capture capture;
    platform::Engine engine;
    auto& root = engine.Canvas().CreateChild("Systems");
    auto& installer = root.AddComponent<SystemInstaller>();
    auto& migration = installer.Add(root.CreateChild("ProcessUpdate").AddComponent<ProcessUpdate>());
    platform::Container container;
    installer.InstallBindings(container);
    EXPECT_EQ(container.Find<ProcessUpdate>(), &migration);
    EXPECT_EQ(container.Find<platform::Component>(), nullptr) << "no base class is bound";
    EXPECT_EQ(container.Find<platform::Container>(), &container);
    EXPECT_TRUE(capture.Contains("Bind ProcessUpdate"));
}

struct RateCase {
    int framesPerSec;
    unsigned rgb;
};

class FPSColorTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(FPSColorTest, RedUpToNineGreenFromTwentyYellowBetween) {
    EXPECT_EQ(FPSCounter::ColorOf(GetParam().framesPerSec), platform::Color::Hex(GetParam().rgb));
}

// The values sit on both sides of each boundary: 9 is the last red, 10 and 19 are the ends of
// yellow, 20 is the first green.
INSTANTIATE_TEST_SUITE_P(Rates, FPSColorTest,
                         ::testing::Values(RateCase{9, 0xE53935}, RateCase{10, 0xE5B100}, RateCase{19, 0xE5B100},
                                           RateCase{20, 0x2E9E48}, RateCase{60, 0x2E9E48}));

TEST(FPSCounterTest, ShowsTheMeasuredRateOfTheFixedClock) {
    platform::Engine engine;
    auto& object = engine.Canvas().CreateChild("FPSCounter");
    auto& text = object.AddComponent<platform::Text>();
    auto& counter = object.AddComponent<FPSCounter>(text);
    // At 60 frames per second, 40 frames last about 0.67 s, so the counter has to publish a rate
    // before a full second has passed.
    engine.StepFrames(40);
    EXPECT_EQ(counter.FramesPerSec(), 60);
    EXPECT_EQ(text.text, "60 fps");
}

}  // namespace
}  // namespace blocks::boot
