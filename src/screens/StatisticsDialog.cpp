/*
 * Fills and builds the statistics table. BuildStatisticsDialog creates one text per row and mode
 * and stores its pointer in the dialog's cells; on every show Fill computes the figures and writes
 * them through those pointers. Both walk kModes and the Row enum by index, so the order of these
 * two decides which figure lands in which cell.
 */
#include "screens/StatisticsDialog.h"

#include <cmath>

#include "data/Data.h"
#include "data/records/StatisticsRecords.h"
#include "gui/Theme.h"
#include "gui/Transitions.h"
#include "gui/Widgets.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/HightScoreBinding.h"

namespace blocks::screens {

void StatisticsDialog::OnShow(const base::Arguments& args) {
    BaseDialog::OnShow(args);
    Fill();
}

void StatisticsDialog::Fill() {
    const auto* statistics = data::Data::Get<data::UserStatistics>();
    // One day number is taken for the whole fill, so all modes count their days in a row up to the
    // same day.
    const std::int64_t today = data::UserStatistics::DayOf(data::Data::Clock().Now());
    for (std::size_t mode = 0; mode < kModes.size(); ++mode) {
        const std::string id(kModes[mode].id);
        // With no stored record, each mode gets empty statistics rather than a blank column.
        const auto stats = statistics ? statistics->Of(id) : data::UserStatistics::ModeStatistics::Empty(id);
        // The values must stay in the order of the Row enum, as they are matched to the cells by
        // position alone. The best score comes from the stored high score, not from the statistics
        // record. A mode without recent scores shows a dash instead of an average; otherwise the
        // average is rounded to the nearest whole number, so 12.5 shows as 13.
        const std::array<std::string, kRowCount> values{
            std::to_string(stats.gamesPlayed),
            std::to_string(StoredHightScore(id)),
            stats.recentScores.empty() ? "-" : std::to_string(std::lround(stats.AverageRecent())),
            std::to_string(stats.totalLines),
            std::to_string(stats.longestStreak),
            std::to_string(stats.DaysInRowOn(today))};
        for (std::size_t row = 0; row < kRowCount; ++row) {
            if (cells[row][mode]) cells[row][mode]->text = values[row];
        }
    }
}

std::string StatisticsDialog::Cell(Row row, std::size_t mode) const {
    const platform::Text* text = cells[static_cast<std::size_t>(row)][mode];
    return text ? text->text : std::string();
}

namespace {

using platform::SceneObject;
namespace w = gui::widgets;
namespace theme = gui::theme;

constexpr float kTitleColumn = 164;
constexpr float kModeColumn = 78;
constexpr float kRowPitch = 58;

}  // namespace

// A table: a row per figure, a column per mode, every other row on a band.
void BuildStatisticsDialog(SceneObject& root) {
    SceneObject& card = w::DialogCard(root, {500, 640});
    auto& dialog = root.AddComponent<StatisticsDialog>();
    w::Label(card, "Title", "Statistics", {0, 262}, {440, 60}, 44, theme::kText);
    // The card is 500 wide and centred on 0, so its left edge is -250; a margin of 12 puts the
    // table's edge at -238.
    const float left = -250 + 12;
    // Centre of the first mode column: -238 + 164 + 39 = -35. The four columns stand at -35, 43,
    // 121 and 199, and the last ends at 238, the same margin from the right edge.
    const float firstColumn = left + kTitleColumn + kModeColumn / 2;
    float y = 190;
    for (std::size_t mode = 0; mode < kModes.size(); ++mode) {
        w::Label(card, "Mode_" + std::string(kModes[mode].id), std::string(kModes[mode].title),
                 {firstColumn + kModeColumn * static_cast<float>(mode), y}, {kModeColumn - 4, 44}, 15, theme::kTextSoft);
    }
    for (std::size_t row = 0; row < StatisticsDialog::kRowCount; ++row) {
        // The headings stay at 190 and the six rows follow from 132 down to -158.
        y -= kRowPitch;
        SceneObject& line = w::Placed(card, StatisticsDialog::kRowNames[row], {0, y}, {476, kRowPitch - 6});
        if (row % 2 == 0) w::Panel(line, "Band", {0, 0}, {476, kRowPitch - 6}, theme::kBackground, 12).raycastTarget = false;
        // The label's centre is -152 and its width 156, so its text starts at -230, 8 inside the
        // row's left edge. The row is centred on the card, so the same x values serve both.
        w::Label(line, "Title", StatisticsDialog::kRowTitles[row], {left + 8 + kTitleColumn / 2 - 4, 0}, {kTitleColumn - 8, 40},
                 18, theme::kText, platform::TextAlign::Left);
        for (std::size_t mode = 0; mode < kModes.size(); ++mode) {
            dialog.cells[row][mode] = &w::Label(line, std::string(kModes[mode].id), "0",
                                                {firstColumn + kModeColumn * static_cast<float>(mode), 0},
                                                {kModeColumn, 40}, 24, theme::kText);
        }
    }
    w::MakeButton(card, "Close", "Close", {0, -258}, {300, 76}, {theme::kSecondary, theme::kTextOnButton, 28, 24})
        .onClick.Add([&dialog] { dialog.Hide(); });
    gui::AddDialogTransitions(root);
}

}  // namespace blocks::screens
