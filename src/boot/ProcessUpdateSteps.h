#pragma once
// The migration steps of the app's versions, in the order ProcessUpdate runs them.
#include <memory>
#include <string>

#include "boot/ProcessUpdate.h"

namespace blocks::analytics {
class Analytics;
}
namespace blocks::leaderboard {
class LeaderBoardSubSystem;
}
namespace blocks::platform {
class SceneObject;
}

namespace blocks::boot {

// The earliest version kept three high scores of its own: they become the per-mode records
// ("classic", "faster", "limit"), saved at once, and are reported as "update_app".
class Update_1_2_0 final : public BaseProcessByVersion {
public:
    Update_1_2_0() : BaseProcessByVersion("1.2.0") {}
    void OnInject(const platform::Container& container) override;
    void UpdateVersion() override;

private:
    analytics::Analytics* _analytics = nullptr;
};

// Players who already score over 100 in a mode of a tutorial need not be taught it.
class Update_1_3_0 final : public BaseProcessByVersion {
public:
    static constexpr int kPlaysWell = 100;
    Update_1_3_0() : BaseProcessByVersion("1.3.0") {}
    void UpdateVersion() override;
};

// Nothing to migrate.
class Update_2_0_0 final : public BaseProcessByVersion {
public:
    Update_2_0_0() : BaseProcessByVersion("2.0.0") {}
    void OnInject(const platform::Container& container) override;

private:
    leaderboard::LeaderBoardSubSystem* _leaderBoardSubSystem = nullptr;
};

// Every stored high score is posted to its leaderboard again. The total already holds them,
// so they are posted without being added to it a second time.
class Update_2_3_0 final : public BaseProcessByVersion {
public:
    Update_2_3_0() : BaseProcessByVersion("2.3.0") {}
    void OnInject(const platform::Container& container) override;
    void UpdateVersion() override;

private:
    leaderboard::LeaderBoardSubSystem* _leaderBoardSubSystem = nullptr;
};

// The four steps as children of the runner's object, listed in the runner in version order.
void AddUpdateSteps(ProcessUpdate& runner);

}  // namespace blocks::boot
