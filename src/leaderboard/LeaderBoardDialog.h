#pragma once
// The ranking window: a mode and a time span chosen with two drop-down lists, a recycling
// list of rank rows that asks its loader for more when scrolled to the end, and a fixed row
// with the player's own rank.
#include <optional>
#include <string>
#include <vector>

#include "gui/BaseDialog.h"
#include "leaderboard/RankingModel.h"
#include "platform/core/Component.h"

namespace blocks::platform {
class Dropdown;
class Image;
class ScrollList;
class SceneObject;
class TemplateRegistry;
class Text;
}  // namespace blocks::platform

namespace blocks::leaderboard {

class LeaderBoardLoader;
class LeaderBoardSubSystem;
class LeaderBoardView;

// One row of the list (or the own-rank row).
class RankItem : public platform::Component {
public:
    static constexpr const char* kYou = "You";
    static constexpr const char* kGuest = "Guest";
    static constexpr const char* kNone = "---";

    LeaderBoardView* leaderBoard = nullptr;
    platform::Image* even = nullptr;
    platform::Image* odd = nullptr;
    platform::Image* userRank = nullptr;
    platform::Text* txtUserName = nullptr;
    platform::Text* txtScore = nullptr;
    platform::Text* txtRank = nullptr;
    std::vector<platform::SceneObject*> rankIcons;  // index 0 for rank 1
    platform::SceneObject* goLoadMore = nullptr;
    platform::SceneObject* goLoading = nullptr;
    platform::SceneObject* goRank = nullptr;

    void Setup(const std::optional<RankingModel>& rankData, bool isUserRank, bool isEven);
    // Fills the row for list position `index` of the view's current ranking.
    void Reload(platform::ScrollList& scrollList, int index);

private:
    void ShowSpinner();
};

class LeaderBoardView : public platform::Component {
public:
    static constexpr int kPageSize = 20;

    RankItem* userRank = nullptr;
    platform::ScrollList* scrollView = nullptr;
    platform::Dropdown* drMode = nullptr;
    platform::Dropdown* drLifeTime = nullptr;
    std::vector<std::string> modeIds;
    std::vector<std::string> lifeTimeIds;
    platform::SceneObject* loadMoreObjectPosition = nullptr;
    platform::SceneObject* loadMorePivotBottom = nullptr;
    float offsetY = 0;
    bool initOnStart = false;

    std::string mode;
    std::string lifeTime;
    LeaderBoardLoader* CurrentView = nullptr;

    void OnInject(const platform::Container& container) override;

    void Setup(const std::string& modeId, const std::string& lifeTimeId);
    void Setup() { Setup(mode, lifeTime); }
    void Refesh(const std::string& modeId, const std::string& lifeTimeId);
    void OnLoadRankFinish(LeaderBoardLoader* loader);
    // Scrolled: loads more once the load-more row has come above the pivot.
    void OnScrollChanged();

protected:
    void OnStart() override;

private:
    void OnDropdownChanged();
    void Layout();
    void LoadMore();

    LeaderBoardSubSystem* leaderBoardSubSystem = nullptr;
};

class LeaderBoardDialog : public gui::BaseDialog {
public:
    std::string defaultLifeTime = "all";
    LeaderBoardView* leaderBoardView = nullptr;

    // Argument 0: the mode id (a mode the window does not list shows its first); argument 1:
    // the time span id (defaultLifeTime when absent).
    void OnShow(const base::Arguments& args) override;

protected:
    void OnStart() override;

private:
    static platform::Routine SetupNextFrame(LeaderBoardDialog* self, std::string mode, std::string lifeTime);
    std::string _mode;
    std::string _lifeTime;
};

// The window's template, "LeaderBoard/LeaderBoardDialog".
void RegisterLeaderBoardTemplates(platform::TemplateRegistry& templates);

}  // namespace blocks::leaderboard
