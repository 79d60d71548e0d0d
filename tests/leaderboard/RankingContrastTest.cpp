// Every text of the ranking window stands out from what it is drawn on, in both themes: the
// title, the drop-down lists and their open options, the rows with and without a medal, the
// player's own row in the list and the fixed one under it, the close button. The frame is left
// in the test's folder as ranking-THEME.png.
#include "../boot/AppFixture.h"
#include "../boot/ReadableTexts.h"
#include "FakeGameServices.h"
#include "leaderboard/LeaderBoardDialog.h"
#include "leaderboard/LeaderBoardLoader.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollList.h"
#include "screens/Home.h"

namespace blocks::leaderboard {
namespace {

using boot::testing::Contrast;
using boot::testing::ReadableTexts;

struct ThemeCase {
    const char* name;
    int themeSelected;
};
void PrintTo(const ThemeCase& theme, std::ostream* out) { *out << theme.name; }

class RankingContrastTest : public boot::testing::AppTest, public ::testing::WithParamInterface<ThemeCase> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Ranks 1 to 3 wear medals; the player is second, and a name left empty shows "Guest".
        services.page.entries = {{"p1", "Ann", 900, 1}, {"player-1", "Me", 800, 2}, {"p3", "Bo", 700, 3},
                                 {"p4", "", 600, 4}, {"p5", "Cy", 500, 5}};
        services.page.self = services.page.entries[1];
        gameServices = &services;
        ReturningPlayer();
        StoreBeforeStart("Blocks_UserBlocks", "{\"themeSelected\": " + std::to_string(GetParam().themeSelected) + "}");
        Start(true);
    }
    // Each text of the ranking window with its contrast; the paths seen.
    std::vector<std::string> ExpectReadable(const LeaderBoardDialog& dialog) {
        std::vector<std::string> paths;
        for (const auto& shown : ReadableTexts::Of(engine->Canvas(), dialog.Owner(), engine->MainCamera().backgroundColor)) {
            EXPECT_GE(Contrast(shown.color, shown.background), 4.5) << shown.path << " \"" << shown.text << "\"";
            paths.push_back(shown.path);
        }
        return paths;
    }
    static bool Has(const std::vector<std::string>& paths, const std::string& part) {
        return std::any_of(paths.begin(), paths.end(), [&](const std::string& path) { return path.find(part) != std::string::npos; });
    }

    testing::FakeGameServices services;
};

TEST_P(RankingContrastTest, EveryTextOfTheWindowIsReadableOnItsBackground) {
    ASSERT_NE(WaitShown<screens::Home>(), nullptr);
    Tap("GUI/GroupScene/Home/Buttons/LeaderBoards");
    LeaderBoardDialog* dialog = WaitShown<LeaderBoardDialog>();
    ASSERT_NE(dialog, nullptr);
    LeaderBoardView& view = *dialog->leaderBoardView;
    ASSERT_TRUE(StepUntil([&] { return view.CurrentView && !view.CurrentView->IsLoading && view.scrollView->ItemFor(4); }));
    ASSERT_EQ(view.userRank->txtUserName->text, "Me");

    app->RunFrame();
    EXPECT_TRUE(app->SaveScreenshot((std::filesystem::current_path() / ("ranking-" + std::string(GetParam().name) + ".png")).string()));
    const auto paths = ExpectReadable(*dialog);
    for (const char* part : {"Title", "DrMode/Face/Label", "DrLifeTime/Face/Label", "UserRankRow/Rank/TxtRank",
                             "UserRankRow/Rank/TxtUserName", "List/", "Close/Face/Label"}) {
        EXPECT_TRUE(Has(paths, part)) << part << " was not checked";
    }

    Tap(view.drMode->Owner());
    ASSERT_TRUE(StepUntil([&] { return view.drMode->Owner().Find("List") != nullptr; }));
    EXPECT_TRUE(Has(ExpectReadable(*dialog), "DrMode/List/")) << "the open options";
    const platform::Color panel = dialog->Owner().Find("Card")->GetComponent<platform::Image>()->color;
    const platform::SceneObject& list = *view.drMode->Owner().Find("List");
    EXPECT_EQ(list.Child(1).GetComponent<platform::Image>()->color, panel) << "an option not chosen wears the theme's panel";
}

INSTANTIATE_TEST_SUITE_P(Themes, RankingContrastTest, ::testing::Values(ThemeCase{"Day", 0}, ThemeCase{"Night", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace blocks::leaderboard
