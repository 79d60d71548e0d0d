// The ranking window's layout: title, the two drop-down lists, the list of rank rows, the
// player's own row and the close button.
#include "gui/Theme.h"
#include "gui/Transitions.h"
#include "gui/Widgets.h"
#include "leaderboard/LeaderBoardDialog.h"
#include "platform/assets/Templates.h"
#include "platform/core/Component.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Text.h"

namespace blocks::leaderboard {

namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;
namespace w = gui::widgets;
namespace theme = gui::theme;

constexpr const char* kRowPath = "LeaderBoard/RankItem";
constexpr Vec2 kRowSize{452, 60};
// Eight rows of 60 fit in view at once.
constexpr float kListHeight = 480;
// In order of place: index 0 is the medal for rank 1, and BuildRankItem names its icon RankIcon1.
constexpr themes::ThemeEnum kMedals[] = {themes::ThemeEnum::Rank_Gold, themes::ThemeEnum::Rank_Silver,
                                         themes::ThemeEnum::Rank_Bronze};

// Turns its object while it is shown: the loading row's spinner.
class Spinner final : public platform::Component {
protected:
    void OnUpdate(const platform::FrameTime& time) override {
        // Scaled by the frame time, so the speed does not depend on the frame rate: a frame of
        // 0.05 s turns it by 18.
        Owner().SetLocalRotation(Owner().LocalRotation() - 360 * time.deltaTime);
    }
};

// Builds the parts for all states of a row on top of each other (three backgrounds, the entry, the
// spinner) and stores them in RankItem, which can then switch between them. It serves both the
// list rows and the player's own row.
void BuildRankItem(SceneObject& row) {
    row.AddComponent<platform::RectTransform>(kRowSize);
    auto& item = row.AddComponent<RankItem>();
    // The backgrounds are 4 lower than the row, which leaves a gap between neighbouring rows.
    item.even = &w::Panel(row, "Even", {0, 0}, {kRowSize.x, kRowSize.y - 4}, theme::kPanel, 12);
    item.odd = &w::Panel(row, "Odd", {0, 0}, {kRowSize.x, kRowSize.y - 4}, theme::kBackground, 12);
    item.userRank = &w::Panel(row, "UserRank", {0, 0}, {kRowSize.x, kRowSize.y - 4}, themes::ThemeEnum::Rank_Own, 12);
    // Decoration must not catch pointer input meant for what lies behind it, such as dragging the
    // list.
    for (auto* background : {item.even, item.odd, item.userRank}) background->raycastTarget = false;

    SceneObject& rank = w::Placed(row, "Rank", {0, 0}, kRowSize);
    item.goRank = &rank;
    // The medals and the rank number share the spot at x = -192, so two of them shown together
    // would overlap.
    for (int i = 0; i < 3; ++i) {
        auto& medal = w::Panel(rank, "RankIcon" + std::to_string(i + 1), {-192, 0}, {44, 44}, kMedals[i], 22);
        medal.raycastTarget = false;
        item.rankIcons.push_back(&medal.Owner());
    }
    item.txtRank = &w::Label(rank, "TxtRank", "---", {-192, 0}, {64, 44}, 24, theme::kText);
    item.txtUserName = &w::Label(rank, "TxtUserName", "Guest", {-20, 0}, {250, 44}, 26, theme::kText, platform::TextAlign::Left);
    item.txtUserName->Owner().SetLocalPosition({-20, 0, 0});
    item.txtScore = &w::Label(rank, "TxtScore", "---", {160, 0}, {120, 44}, 26, theme::kText, platform::TextAlign::Right);

    SceneObject& loading = w::Placed(row, "Loading", {0, 0}, kRowSize);
    item.goLoading = &loading;
    auto& spinner = w::Panel(loading, "Spinner", {0, 0}, {34, 34}, theme::kPrimary, 6);
    spinner.raycastTarget = false;
    spinner.Owner().AddComponent<Spinner>();
    // A new row starts as an entry, with its spinner hidden.
    loading.SetActive(false);

    item.goLoadMore = &w::Placed(row, "LoadMore", {0, 0}, {1, 1});  // half the row in view asks for more
}

void BuildLeaderBoardDialog(SceneObject& root) {
    SceneObject& card = w::DialogCard(root, {500, 840});
    auto& dialog = root.AddComponent<LeaderBoardDialog>();
    auto& view = card.AddComponent<LeaderBoardView>();
    dialog.leaderBoardView = &view;
    // Both id lists follow the order of the labels given to the drop-downs below, so "week" goes
    // with "This week". Reordering or extending one without the other pairs a label with the wrong
    // id. A mode and a span joined by "_" form a loader's key.
    view.modeIds = {"classic", "border", "limit", "faster", "daily", "total"};
    view.lifeTimeIds = {"all", "week", "day", "yesterday"};

    w::Label(card, "Title", "Leaderboard", {0, 362}, {440, 60}, 44, theme::kText);

    // The list comes before the drop-downs so their open option lists lie over it.
    SceneObject& list = w::Placed(card, "List", {0, 30}, {kRowSize.x, kListHeight});
    list.AddComponent<platform::Image>(Color::Clear());
    // Cuts off rows that scroll past the list's edges.
    list.AddComponent<platform::Mask>();
    // Made the first time a dialog is built and reused by later ones.
    static const platform::Template rowTemplate(kRowPath, BuildRankItem);  // lives as long as the program
    view.scrollView = &list.AddComponent<platform::ScrollList>(rowTemplate, kRowSize.y);
    // Marks the list's bottom edge, at 30 - 240 = -210. It belongs to the card and stays put,
    // while each row's LoadMore point scrolls with its row.
    view.loadMorePivotBottom = &w::Placed(card, "LoadMorePivot", {0, 30 - kListHeight / 2}, {1, 1});

    SceneObject& own = w::Placed(card, "UserRankRow", {0, -262}, kRowSize);
    BuildRankItem(own);
    view.userRank = own.GetComponent<RankItem>();
    // This row is built here and not by the scroll list, so its link to the view is set by hand.
    view.userRank->leaderBoard = &view;

    view.drMode = &w::MakeDropdown(card, "DrMode", {"Classic", "Border", "Limit", "Faster", "Daily", "Total"}, {-116, 296},
                                   {220, 54});
    view.drLifeTime = &w::MakeDropdown(card, "DrLifeTime", {"All time", "This week", "Today", "Yesterday"}, {116, 296},
                                       {220, 54});

    // The handler keeps a plain reference to the dialog, which sits on the root above this button.
    w::MakeButton(card, "Close", "Close", {0, -356}, {240, 76}, {theme::kSecondary, theme::kTextOnButton, 30, 24})
        .onClick.Add([&dialog] { dialog.Close(); });
    gui::AddDialogTransitions(root);
}

}  // namespace

// Only the dialog is registered by name; the row template is passed straight to the scroll list.
void RegisterLeaderBoardTemplates(platform::TemplateRegistry& templates) {
    templates.Register("LeaderBoard/LeaderBoardDialog", BuildLeaderBoardDialog);
}

}  // namespace blocks::leaderboard
