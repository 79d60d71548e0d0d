// The first tutorial step of the real game, drawn by the software renderer with the hand on its
// way from the piece to the target. With BLOCKS_WRITE_SCREENSHOTS=1 the frame is written to
// docs/screenshots/tutorial-hand.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../boot/AppFixture.h"
#include "ads/GDPR.h"
#include "board_view/LattisView.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/Game.h"
#include "tutorial/PlayingViewTutorial.h"

namespace blocks::tutorial {
namespace {

// WCAG relative luminance and contrast ratio of two colours.
double Luminance(platform::Color c) {
    auto channel = [](float v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double Contrast(platform::Color a, platform::Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class TutorialScreenshot : public boot::testing::AppTest {};

TEST_F(TutorialScreenshot, TheHandOnItsWayFromThePieceToTheTargetUnderAReadableInstruction) {
    Start(true);
    Tap(WaitShown<ads::GDPR>()->agreeButton->Owner());
    screens::Game* game = WaitShown<screens::Game>();
    ASSERT_NE(game, nullptr);
    board_view::LattisView& view = *game->_lattisView;
    ASSERT_TRUE(StepUntil([&view] { return view.Game()->CurrentState() == view.Game()->playing.get(); }));
    Frames(120);  // the hand has turned and is on its way

    auto* tutorial = dynamic_cast<PlayingViewTutorial*>(view.FindStateView(*view.Game()->playing));
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->hand->Enabled());
    platform::Text& instruction = *view.txtTutorialDesc;
    EXPECT_EQ(instruction.text, "Drag the block to the target position!");
    const platform::Color backdrop = view.Owner().Parent()->Find("GameBackground")->GetComponent<platform::Image>()->color;
    EXPECT_GE(Contrast(instruction.color, backdrop), 4.5) << "the instruction stands out from the game's background";

    app->RunFrame();
    const char* write = std::getenv("BLOCKS_WRITE_SCREENSHOTS");
    if (write && std::string(write) == "1") {
        auto path = std::filesystem::path(BLOCKS_SOURCE_DIR) / "docs/screenshots/tutorial-hand.png";
        EXPECT_TRUE(app->SaveScreenshot(path.string())) << path;
    }
}

}  // namespace
}  // namespace blocks::tutorial
