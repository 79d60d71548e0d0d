// The confirm dialog and the best-score binding in the running application.
#include "../boot/AppFixture.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Text.h"
#include "screens/ConfirmDialog.h"
#include "screens/HightScoreBinding.h"
#include "screens/Home.h"

namespace blocks::screens {
namespace {

constexpr const char* kConfirm = "GUI/GroupDialog/Confirm/Card/";

class DialogsTest : public boot::testing::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ReturningPlayer();
        Start();
        ASSERT_NE(WaitShown<Home>(), nullptr);
    }
    ConfirmDialog* Confirm(ConfirmArg arg) {
        Gui().Show<ConfirmDialog>(std::move(arg));
        return WaitShown<ConfirmDialog>();
    }
};

TEST_F(DialogsTest, OneButtonArgShowsOneButtonThatActsThenHides) {
    int clicks = 0;
    ConfirmDialog* dialog = Confirm(ConfirmArg::Build("Title", "Text", {ButtonArg::Build("Yes", true, [&] { ++clicks; })}));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Title->text, "Title");
    EXPECT_TRUE(Find(std::string(kConfirm) + "Button0")->ActiveSelf());
    EXPECT_FALSE(Find(std::string(kConfirm) + "Button1")->ActiveSelf());
    EXPECT_EQ(Find(std::string(kConfirm) + "Button0/Face/Label")->GetComponent<platform::Text>()->text, "Yes");
    Tap(std::string(kConfirm) + "Button0");
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(WaitGone<ConfirmDialog>());
}

TEST_F(DialogsTest, ButtonWithoutActionOnlyClosesAndReopeningStacksNothing) {
    int clicks = 0;
    auto counting = ConfirmArg::Build("", "", {ButtonArg::Build("Count", false, [&] { ++clicks; })});
    ASSERT_NE(Confirm(counting), nullptr);
    Tap(std::string(kConfirm) + "Button0");
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(Shown<ConfirmDialog>(), nullptr) << "without IsHideClick the dialog stays";
    Shown<ConfirmDialog>()->Hide();
    ASSERT_TRUE(WaitGone<ConfirmDialog>());

    ASSERT_NE(Confirm(ConfirmArg::Build("", "", {ButtonArg::Build("Close", true, nullptr)})), nullptr);
    Tap(std::string(kConfirm) + "Button0");
    EXPECT_TRUE(WaitGone<ConfirmDialog>());
    EXPECT_EQ(clicks, 1);
}

TEST_F(DialogsTest, ANeverPlayedModeShowsDashesOnHomeAndZeroInABinding) {
    EXPECT_EQ(Shown<Home>()->txtModes[2]->text, "---");
    auto& label = engine->Canvas().CreateChild("Probe").AddComponent<platform::Text>();
    auto& binding = label.Owner().AddComponent<HightScoreBinding>(label);
    binding.SetModeId("limit");
    EXPECT_EQ(label.text, "0");
}

TEST_F(DialogsTest, BindingCountsUpWhenTheStoredBestRises) {
    auto& label = engine->Canvas().CreateChild("Probe").AddComponent<platform::Text>();
    auto& binding = label.Owner().AddComponent<HightScoreBinding>(label);
    binding.SetModeId("classic");
    Frames(2);
    data::Data::Get<data::UserBlocks>()->SetHightScore("classic", 600);
    Frames(40);  // within the polling period the count-up has begun
    const int shown = std::stoi(label.text);
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 600);
    Frames(70);
    EXPECT_EQ(label.text, "600");
    EXPECT_EQ(binding.hightScore, 600);
}

}  // namespace
}  // namespace blocks::screens
