#pragma once
// The player's statistics: for every mode the games played, the best score, the average of
// the last games, the lines (or rings) cleared, the longest clearing streak and the days
// played in a row. Filled from the stored records each time it shows.
#include <array>
#include <string>

#include "gui/BaseDialog.h"
#include "screens/Modes.h"

namespace blocks::platform {
class SceneObject;
class Text;
}  // namespace blocks::platform

namespace blocks::screens {

class StatisticsDialog : public gui::BaseDialog {
public:
    enum Row { kGames, kBest, kAverage, kLines, kStreak, kDays, kRowCount };
    static constexpr std::array<const char*, kRowCount> kRowTitles{"Games played", "Best", "Average of last 20",
                                                                   "Lines cleared", "Longest streak", "Days in a row"};
    static constexpr std::array<const char*, kRowCount> kRowNames{"Games", "Best", "Average", "Lines", "Streak", "Days"};

    // Set by the template: one text per row and mode, modes in the home screen's order.
    std::array<std::array<platform::Text*, kModes.size()>, kRowCount> cells{};

    void OnShow(const base::Arguments& args) override;
    void OnBackKey() override { Hide(); }

    // The text a row shows for a mode; empty when the dialog was built without it.
    std::string Cell(Row row, std::size_t mode) const;

private:
    void Fill();
};

void BuildStatisticsDialog(platform::SceneObject& root);

}  // namespace blocks::screens
