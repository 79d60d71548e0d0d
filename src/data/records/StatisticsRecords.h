#pragma once
// The player's statistics per mode, a record of its own so that nothing else stored (a damaged
// saved game above all) takes it along. It carries its schema version: a record of another
// version, or one whose numbers cannot be right, starts empty.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/Data.h"
#include "data/json/Records.h"
#include "log/Log.h"
#include "platform/time/WallClock.h"
#include "puzzle/GameTally.h"

namespace blocks::data {

struct UserStatistics : IUserData {
    static constexpr int kSchema = 1;
    static constexpr std::size_t kRecentGames = 20;

    struct ModeStatistics {
        std::string modeId;
        int gamesPlayed = 0;
        std::vector<int> recentScores;  // the last finished games' scores, oldest first
        std::int64_t totalLines = 0;
        int longestStreak = 0;
        int daysInRow = 0;           // the run of days with a game, up to lastDay
        std::int64_t lastDay = -1;   // local day number of the last game; -1 before any

        static ModeStatistics Empty(const std::string& id) {
            ModeStatistics empty;
            empty.modeId = id;
            return empty;
        }
        double AverageRecent() const {
            if (recentScores.empty()) return 0;
            double sum = 0;
            for (int score : recentScores) sum += score;
            return sum / static_cast<double>(recentScores.size());
        }
        // The run as it stands on `today`: it is still alive the day after the last game.
        int DaysInRowOn(std::int64_t today) const {
            return lastDay >= 0 && (today == lastDay || today == lastDay + 1) ? daysInRow : 0;
        }
        void Add(int score, const puzzle::GameTally& tally, std::int64_t today) {
            ++gamesPlayed;
            recentScores.push_back(score);
            if (recentScores.size() > kRecentGames) recentScores.erase(recentScores.begin());
            totalLines += tally.linesCleared;
            longestStreak = std::max(longestStreak, tally.longestStreak);
            if (today == lastDay + 1 && lastDay >= 0) {
                ++daysInRow;
            } else if (today != lastDay || daysInRow <= 0) {
                daysInRow = 1;  // a first day, a gap, or a clock set back
            }
            lastDay = today;
        }
        bool IsSound() const {
            const bool ranged = gamesPlayed >= 0 && totalLines >= 0 && longestStreak >= 0 && daysInRow >= 0;
            return ranged && recentScores.size() <= kRecentGames &&
                   recentScores.size() <= static_cast<std::size_t>(gamesPlayed) &&
                   std::all_of(recentScores.begin(), recentScores.end(), [](int score) { return score >= 0; });
        }
        BLOCKS_JSON_FIELDS(modeId, gamesPlayed, recentScores, totalLines, longestStreak, daysInRow, lastDay)
    };

    int version = 0;  // a stored record without one comes from before the schema
    std::vector<ModeStatistics> modes;

    static std::int64_t DayOf(platform::Ticks now) { return now / (platform::kTicksPerSecond * 86'400); }

    // The mode's statistics; a mode without games reads as empty (nothing is appended).
    ModeStatistics Of(const std::string& modeId) const {
        for (const auto& mode : modes) {
            if (mode.modeId == modeId) return mode;
        }
        return ModeStatistics::Empty(modeId);
    }
    // A finished game; the record is saved at once.
    void RecordGame(const std::string& modeId, int score, const puzzle::GameTally& tally, platform::Ticks now) {
        auto found = std::find_if(modes.begin(), modes.end(), [&](const auto& mode) { return mode.modeId == modeId; });
        if (found == modes.end()) {
            modes.push_back(ModeStatistics::Empty(modeId));
            found = std::prev(modes.end());
        }
        found->Add(score, tally, DayOf(now));
        Data::Save(*this);
    }

    void BeforeEncode() { version = kSchema; }
    void AfterDecode() {
        if (version != kSchema) {
            log::Info("Statistics of schema {} are not this version's ({}); they start empty", version, kSchema);
            modes.clear();
        } else if (!std::all_of(modes.begin(), modes.end(), [](const auto& mode) { return mode.IsSound(); })) {
            log::Error("Stored statistics are damaged; they start empty");
            modes.clear();
        }
        version = kSchema;
    }

    BLOCKS_JSON_FIELDS(version, modes)
};

}  // namespace blocks::data
