#pragma once
// Asks well-scoring players whether they enjoy the game, then to rate it; logs the answers.
#include <functional>
#include <string>

#include "base/BaseSubSystem.h"
#include "retention/RateMeArgument.h"

namespace blocks::analytics {
class Analytics;
}
namespace blocks::gui {
class GUI;
}
namespace blocks::platform {
class AppServices;
}

namespace blocks::retention {

class RateMeSystem : public base::BaseSubSystem {
public:
    void OnInject(const platform::Container& container) override;

    // Whether the enjoying question is due after a game that ended with `score`.
    bool IsNeedShowEnjoying(int score) const;
    // The enjoying question; `complete` runs when the whole flow is over.
    void ShowEnjoying(std::function<void()> complete);
    // The rate dialog on its own, from the home screen and its menu.
    void ShowRateMeDialog();

private:
    RateMeArgument LoggingArgument(std::function<void()> complete);

    gui::GUI* _gui = nullptr;
    analytics::Analytics* _analytics = nullptr;
    platform::AppServices* _app = nullptr;
};

}  // namespace blocks::retention
