// The ranking window's mechanics on the recording fake: rows filled by the rules, pages loaded
// when the list is scrolled to its end, and one loader per ranking kept between changes.
#include "LeaderBoardFixture.h"
#include "leaderboard/LeaderBoardDialog.h"
#include "leaderboard/LeaderBoardLoader.h"
#include "platform/assets/Templates.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Text.h"

namespace blocks::leaderboard::testing {
namespace {

// Builds consecutive ranks with falling scores and no user names: PageOf(21, 5, false) gives p21
// with 979 down to p25 with 975. The flag tells the loader whether another page follows.
platform::RankingPage PageOf(int from, int count, bool more) {
    platform::RankingPage page;
    for (int rank = from; rank < from + count; ++rank) page.entries.push_back({"p" + std::to_string(rank), "", 1000 - rank, rank});
    page.more = more;
    return page;
}

// Gives each test a signed-in player and a started view that has not yet been asked for a ranking,
// so the counts of queries begin at zero.
class LeaderBoardViewTest : public LeaderBoardFixture {
protected:
    void SetUp() override {
        // Comes first because it fills in the board ids and binds the services that StartSystems
        // injects.
        LeaderBoardFixture::SetUp();
        StartSystems();
        DependenciesReady();
        authen->RequestSignIn(nullptr);
        Frames();
        // Registers the template that the next statement looks up by name.
        RegisterLeaderBoardTemplates(engine.Templates());
        auto& window = platform::Instantiate(*engine.Templates().Find("LeaderBoard/LeaderBoardDialog"), engine.Canvas(),
                                             &engine.Injector());
        auto* dialog = window.GetComponent<LeaderBoardDialog>();
        dialog->SetEnabled(false);  // the test shows rankings itself, not through a showing
        view = dialog->leaderBoardView;
        engine.Step();  // the view starts
    }
    // Two frames are enough for the fake's answer to reach the list, unless the test holds answers
    // back.
    void Show(const std::string& mode, const std::string& span) {
        view->Setup(mode, span);
        Frames();
    }
    // ItemFor can give null for an index without a row object, so scroll to a row before asking
    // for it.
    RankItem& Row(int index) { return *view->scrollView->ItemFor(index)->GetComponent<RankItem>(); }
    static bool Shown(platform::Image* image) { return image->Owner().ActiveSelf(); }

    LeaderBoardView* view = nullptr;
};

// One input for a row and all that it should display. An absent entry stands for a player who has
// no place in the ranking.
struct RowCase {
    const char* name;
    std::optional<RankingModel> entry;
    bool isUserRank;
    bool isEven;
    const char* userName;
    const char* score;
    const char* rank;
    int iconShown;  // 0 for none
};

class RankItemSetupTest : public LeaderBoardViewTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RankItemSetupTest, FillsTheRowByTheRules) {
    const RowCase& c = GetParam();
    // The view's own-rank row is the same type as the list rows and is there without loading a
    // page, so it serves for all cases.
    RankItem& item = *view->userRank;
    item.Setup(c.entry, c.isUserRank, c.isEven);
    EXPECT_EQ(item.txtUserName->text, c.userName);
    EXPECT_EQ(item.txtScore->text, c.score);
    EXPECT_EQ(item.txtRank->text, c.rank);
    // iconShown counts from 1 and the index from 0: second place expects the icon at index 1, and
    // rank 12 expects none.
    for (std::size_t i = 0; i < item.rankIcons.size(); ++i)
        EXPECT_EQ(item.rankIcons[i]->ActiveSelf(), c.iconShown == static_cast<int>(i) + 1) << i;
    EXPECT_EQ(Shown(item.userRank), c.isUserRank);
    // The three backgrounds exclude one another, and the own-row mark wins: OwnRowWithoutEntry is
    // even too, but must not show the even background.
    EXPECT_EQ(Shown(item.even), c.isEven && !c.isUserRank);
    EXPECT_EQ(Shown(item.odd), !c.isEven && !c.isUserRank);
    EXPECT_TRUE(item.goRank->ActiveSelf());
    EXPECT_FALSE(item.goLoading->ActiveSelf());
}

// The fallbacks covered here: a missing name reads You on the own row and Guest elsewhere, and a
// score of 0 or a rank of -1 turns into dashes.
INSTANTIATE_TEST_SUITE_P(
    Rows, RankItemSetupTest,
    ::testing::Values(RowCase{"OwnRowWithoutEntry", std::nullopt, true, true, "You", "---", "---", 0},
                      RowCase{"SecondPlaceUnnamed", RankingModel{"a", "", 50, 2}, false, true, "Guest", "50", "2", 2},
                      RowCase{"NamedFirstOdd", RankingModel{"b", "Ann Lee", 900, 1}, false, false, "Ann Lee", "900", "1", 1},
                      RowCase{"NoScoreNegativeRank", RankingModel{"c", "Bo", 0, -1}, false, false, "Bo", "---", "---", 0},
                      RowCase{"OwnNamedRank12", RankingModel{"d", "Me", 7, 12}, true, false, "Me", "7", "12", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeaderBoardViewTest, ScrollingToTheEndLoadsTheNextPageUntilAllAreIn) {
    services.page = PageOf(1, LeaderBoardView::kPageSize, true);
    // The player's entry is also delivered apart from the list. Index 3 holds rank 4, so the list
    // row at 3 is marked and the own-rank row reads 4.
    services.page.self = services.page.entries[3];
    Show("classic", "week");
    ASSERT_EQ(services.queries.size(), 1u);
    EXPECT_EQ(services.queries[0].leaderboardId, "board_classic");
    EXPECT_EQ(services.queries[0].span, platform::TimeSpan::Week);
    EXPECT_EQ(services.queries[0].fromRank, 1);
    EXPECT_EQ(view->scrollView->Count(), LeaderBoardView::kPageSize);
    EXPECT_TRUE(Shown(Row(3).userRank)) << "the player's own entry is marked in the list";
    EXPECT_EQ(view->userRank->txtRank->text, "4");

    // Holding the answer keeps the second load open, so the state in between can be examined.
    services.holdAnswers = true;
    services.page = PageOf(21, 5, false);
    // Far beyond the content, which reaches the end without knowing the height of a row.
    view->scrollView->ScrollTo(1e6f);
    ASSERT_EQ(services.queries.size(), 2u);
    EXPECT_EQ(services.queries[1].fromRank, 21);
    EXPECT_EQ(view->scrollView->Count(), LeaderBoardView::kPageSize + 1) << "a spinner row while loading";
    Frames();
    // The spinner row was added below the old end, so it takes another scroll to bring it into
    // view.
    view->scrollView->ScrollTo(1e6f);
    EXPECT_TRUE(Row(LeaderBoardView::kPageSize).goLoading->ActiveSelf());
    // Leaving the end and coming back would ask for a page again; the load still running has to
    // prevent that.
    view->scrollView->ScrollTo(0);
    view->scrollView->ScrollTo(1e6f);
    EXPECT_EQ(services.queries.size(), 2u) << "no second load while one runs";

    services.holdAnswers = false;
    services.Release();
    Frames();
    // The spinner row is gone and the five new entries follow the first page: 20 + 5 = 25.
    EXPECT_EQ(view->scrollView->Count(), LeaderBoardView::kPageSize + 5);
    EXPECT_TRUE(view->CurrentView->IsGetAll);
    // The last page came with no more to follow, so reaching the end again must not send a query.
    view->scrollView->ScrollTo(0);
    view->scrollView->ScrollTo(1e6f);
    EXPECT_EQ(services.queries.size(), 2u) << "everything is in";
}

TEST_F(LeaderBoardViewTest, EachRankingKeepsItsLoaderAndTheSameChoiceDoesNothing) {
    services.page = PageOf(1, 3, false);
    Show("classic", "all");
    // Kept for its address: finding the same address later shows that the loader was reused, and
    // the unchanged query count shows that its rows were too.
    LeaderBoardLoader* allTime = view->CurrentView;
    ASSERT_EQ(services.queries.size(), 1u);

    view->drLifeTime->SetValue(0);  // "all" again
    Frames();
    EXPECT_EQ(view->CurrentView, allTime);
    EXPECT_EQ(services.queries.size(), 1u);

    view->drLifeTime->SetValue(2);  // today
    Frames();
    // The option index selects the span's id: 0 is all, 1 is week and 2 is day.
    EXPECT_EQ(view->lifeTime, "day");
    EXPECT_NE(view->CurrentView, allTime);
    ASSERT_EQ(services.queries.size(), 2u);
    EXPECT_EQ(services.queries[1].span, platform::TimeSpan::Day);

    view->drLifeTime->SetValue(0);
    Frames();
    EXPECT_EQ(view->CurrentView, allTime) << "kept while the view lives";
    EXPECT_EQ(services.queries.size(), 2u);
    EXPECT_EQ(view->scrollView->Count(), 3);
}

TEST_F(LeaderBoardViewTest, AFailedLoadLeavesAnEmptyListAndNoSpinner) {
    services.pageSucceeds = false;
    Show("border", "all");
    EXPECT_TRUE(view->CurrentView->IsError);
    EXPECT_FALSE(view->CurrentView->IsLoading);
    EXPECT_EQ(view->scrollView->Count(), 0);
    // Without an entry the own-rank row still gets its fallback name instead of staying unfilled.
    EXPECT_EQ(view->userRank->txtUserName->text, "You");
}

}  // namespace
}  // namespace blocks::leaderboard::testing
