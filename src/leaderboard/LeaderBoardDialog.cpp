/*
 * Shows one ranking at a time. The dialog picks a mode and a time span, the view joins them into a
 * key and gets that key's loader from the subsystem, and the rows draw from the loader. When a
 * page arrives, the view lays the list out again if that loader is still current. The row at the
 * end publishes its marker in loadMoreObjectPosition, and the view fetches the next page once that
 * marker has risen past the pivot.
 */
#include "leaderboard/LeaderBoardDialog.h"

#include <algorithm>

#include "leaderboard/LeaderBoardLoader.h"
#include "leaderboard/LeaderBoardSubSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/di/Container.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Text.h"

namespace blocks::leaderboard {

namespace {

int IndexOf(const std::vector<std::string>& ids, const std::string& id) {
    auto found = std::find(ids.begin(), ids.end(), id);
    return found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
}

void SetActive(platform::SceneObject* object, bool active) {
    if (object && object->ActiveSelf() != active) object->SetActive(active);
}

void SetActive(platform::Image* image, bool active) {
    if (image) SetActive(&image->Owner(), active);
}

}  // namespace

// --- RankItem ---

void RankItem::Setup(const std::optional<RankingModel>& rankData, bool isUserRank, bool isEven) {
    SetActive(goLoading, false);
    SetActive(goRank, true);
    // Exactly one of the three backgrounds is on: the player's own row overrides the even and odd
    // stripes.
    SetActive(even, isEven && !isUserRank);
    SetActive(odd, !isEven && !isUserRank);
    SetActive(userRank, isUserRank);
    if (txtUserName) {
        bool unnamed = !rankData || rankData->userName.empty();
        txtUserName->text = unnamed ? (isUserRank ? kYou : kGuest) : rankData->userName;
    }
    if (txtScore) txtScore->text = !rankData || rankData->score <= 0 ? kNone : std::to_string(rankData->score);
    if (txtRank) txtRank->text = !rankData || rankData->rank < 0 ? kNone : std::to_string(rankData->rank);
    const int rank = rankData ? rankData->rank : 0;
    // Icon i belongs to rank i + 1, so rank 2 lights rankIcons[1] alone. A missing entry counts as
    // rank 0 and lights none, which also clears icons left from the row's previous use.
    for (std::size_t i = 0; i < rankIcons.size(); ++i) SetActive(rankIcons[i], rank == static_cast<int>(i) + 1);
}

void RankItem::ShowSpinner() {
    SetActive(goLoading, true);
    SetActive(goRank, false);
}

void RankItem::Reload(platform::ScrollList&, int index) {
    LeaderBoardLoader* loader = leaderBoard ? leaderBoard->CurrentView : nullptr;
    if (!loader || index > loader->Total()) return;
    const int total = loader->Total();
    // The last row lends its marker to the view. Rows are recycled, so one that held the marker
    // and is now bound further up has to give it back.
    if (index >= total - 1) {
        leaderBoard->loadMoreObjectPosition = goLoadMore;
    } else if (leaderBoard->loadMoreObjectPosition == goLoadMore) {
        leaderBoard->loadMoreObjectPosition = nullptr;
    }
    const bool lastRow = index == total - 1;
    // While a fetch runs, Total counts one row more than ranks holds: with 20 entries the total is
    // 21 and index 20 is the spinner. The size test also protects the access to ranks below.
    if ((loader->IsLoading && lastRow) || index >= static_cast<int>(loader->ranks.size())) {
        ShowSpinner();
        return;
    }
    const RankingModel& entry = loader->ranks[index];
    const bool isUserRank = loader->userRank && entry == *loader->userRank;
    Setup(entry, isUserRank, index % 2 == 0);
}

// --- LeaderBoardView ---

void LeaderBoardView::OnInject(const platform::Container& container) {
    leaderBoardSubSystem = container.Find<LeaderBoardSubSystem>();
}

void LeaderBoardView::OnStart() {
    // Each start of the view drops what the loaders held, so rankings are fetched afresh.
    if (leaderBoardSubSystem) leaderBoardSubSystem->CleanCache();
    // The callbacks below can be called after the view is gone, so they hold a Ref and test it
    // first.
    platform::Ref<LeaderBoardView> self(this);
    auto changed = [self](int) {
        if (self) self->OnDropdownChanged();
    };
    if (drMode) drMode->onValueChanged.Add(changed);
    if (drLifeTime) drLifeTime->onValueChanged.Add(changed);
    if (scrollView) {
        scrollView->bindItem = [self](platform::SceneObject& row, int index) {
            auto* item = row.GetComponent<RankItem>();
            if (!self || !item) return;
            item->leaderBoard = self.Get();
            item->Reload(*self->scrollView, index);
        };
        scrollView->onScrolled.Add([self](float) {
            if (self) self->OnScrollChanged();
        });
    }
    if (initOnStart) Setup();
}

void LeaderBoardView::Setup(const std::string& modeId, const std::string& lifeTimeId) {
    // An id that is not in the list gives -1, which max turns into the first option.
    if (drMode) drMode->SetValue(std::max(0, IndexOf(modeIds, modeId)), false);
    if (drLifeTime) drLifeTime->SetValue(std::max(0, IndexOf(lifeTimeIds, lifeTimeId)), false);
    Refesh(modeId, lifeTimeId);
}

void LeaderBoardView::OnDropdownChanged() {
    auto selected = [](platform::Dropdown* dropdown, const std::vector<std::string>& ids) {
        int index = dropdown ? dropdown->Value() : -1;
        return index >= 0 && index < static_cast<int>(ids.size()) ? ids[index] : std::string();
    };
    std::string chosenMode = selected(drMode, modeIds);
    std::string chosenLifeTime = selected(drLifeTime, lifeTimeIds);
    // Both lists share this handler; a choice equal to the current pair does not reset the scroll
    // position or fetch again.
    if (chosenMode != mode || chosenLifeTime != lifeTime) Refesh(chosenMode, chosenLifeTime);
}

void LeaderBoardView::Refesh(const std::string& modeId, const std::string& lifeTimeId) {
    mode = modeId;
    lifeTime = lifeTimeId;
    if (!leaderBoardSubSystem) return;
    CurrentView = &leaderBoardSubSystem->Loader(mode + "_" + lifeTime);
    // Zero means no entries and no fetch under way. A ranking visited before is therefore shown
    // from its loader, and one still loading is not requested twice.
    if (CurrentView->Total() == 0) {
        platform::Ref<LeaderBoardView> self(this);
        CurrentView->Load(kPageSize, [self](LeaderBoardLoader* loader) {
            if (self) self->OnLoadRankFinish(loader);
        });
    }
    if (scrollView) scrollView->ScrollTo(0);
    // Laid out after Load so that the count includes the spinner row of a fetch just started.
    Layout();
}

void LeaderBoardView::Layout() {
    if (!CurrentView) return;
    if (scrollView) scrollView->SetCount(CurrentView->Total());
    if (userRank) userRank->Setup(CurrentView->userRank, true, true);
}

void LeaderBoardView::OnLoadRankFinish(LeaderBoardLoader* loader) {
    // The player may have switched rankings meanwhile; the late page stays in its own loader and
    // the visible list is left alone.
    if (loader == CurrentView) Layout();
}

void LeaderBoardView::OnScrollChanged() {
    // IsError stops further loading from here, otherwise scroll events would keep repeating a
    // failed request.
    if (!CurrentView || CurrentView->IsLoading || CurrentView->IsError || CurrentView->IsGetAll) return;
    if (!loadMoreObjectPosition || !loadMorePivotBottom) return;
    if (!loadMoreObjectPosition->ActiveInHierarchy()) return;
    // With offsetY 0 and the pivot at y 100, a marker at 90 or 100 does nothing and one at 101
    // loads the next page.
    if (loadMoreObjectPosition->WorldPosition().y + offsetY <= loadMorePivotBottom->WorldPosition().y) return;
    LoadMore();
}

void LeaderBoardView::LoadMore() {
    platform::Ref<LeaderBoardView> self(this);
    CurrentView->Load(kPageSize, [self](LeaderBoardLoader* loader) {
        if (self) self->OnLoadRankFinish(loader);
    });
    // Shows the spinner row at once; the callback lays the list out again when the page is in.
    Layout();
}

// --- LeaderBoardDialog ---

void LeaderBoardDialog::OnShow(const base::Arguments& args) {
    BaseDialog::OnShow(args);
    _mode = ShowingArg<std::string>(0, std::string());
    _lifeTime = ShowingArg<std::string>(1, defaultLifeTime);
    // Replacing an unlisted mode here keeps the drop-down list and the ranking fetched on the same
    // mode.
    if (leaderBoardView && !leaderBoardView->modeIds.empty() && IndexOf(leaderBoardView->modeIds, _mode) < 0)
        _mode = leaderBoardView->modeIds.front();
}

void LeaderBoardDialog::OnStart() { StartRoutine(SetupNextFrame(this, _mode, _lifeTime)); }

// The strings are taken by value because the routine resumes after its caller has returned. If
// Setup ran before the view's OnStart, the CleanCache there would discard the request just begun.
platform::Routine LeaderBoardDialog::SetupNextFrame(LeaderBoardDialog* self, std::string mode, std::string lifeTime) {
    co_await platform::NextFrame{};
    if (self->leaderBoardView) self->leaderBoardView->Setup(mode, lifeTime);
}

}  // namespace blocks::leaderboard
