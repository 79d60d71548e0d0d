#pragma once
// Leaderboard ids per mode and the offline cache of score submissions.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "data/json/Records.h"

namespace blocks::data {

struct SubmitScoreArgument {
    int score = 0;
    std::string mode;  // a mode id, or "total"

    // The hash of "{mode}_{score}", which tells cached submissions apart.
    static std::size_t Hash(int score, const std::string& mode) {
        return std::hash<std::string>{}(mode + "_" + std::to_string(score));
    }
    std::size_t HashCode() const { return Hash(score, mode); }

    BLOCKS_JSON_FIELDS(score, mode)
};

// A game the score service issued, finished and waiting to be sent: every one is kept, since
// each counts on its own towards the service's total.
struct PlayedGameArgument {
    std::string gameId;
    std::string mode;
    std::string moves;
    std::vector<int> revives;
    int score = 0;

    BLOCKS_JSON_FIELDS(gameId, mode, moves, revives, score)
};

// Score submissions not yet known to be delivered; at most one per mode after each addition.
// Issued games not yet known to be delivered, each once.
struct RequestCache : IUserData {
    std::vector<SubmitScoreArgument> submitScores;
    std::vector<PlayedGameArgument> playedGames;

    void AddPlayedGame(PlayedGameArgument game) {
        if (!HasPlayedGame(game.gameId)) playedGames.push_back(std::move(game));
    }
    bool HasPlayedGame(const std::string& gameId) const {
        return std::any_of(playedGames.begin(), playedGames.end(), [&](const auto& game) { return game.gameId == gameId; });
    }
    void RemovePlayedGame(const std::string& gameId) {
        std::erase_if(playedGames, [&](const PlayedGameArgument& game) { return game.gameId == gameId; });
    }

    void AddSubmitScore(int score, const std::string& mode) {
        submitScores.push_back({score, mode});
        RemoveLowerScore();
    }
    // Keeps, per mode, the highest score; of equal highest ones the one added last.
    void RemoveLowerScore() {
        std::vector<const SubmitScoreArgument*> kept;
        for (const auto& entry : submitScores) {
            auto same = std::find_if(kept.begin(), kept.end(), [&](auto* k) { return k->mode == entry.mode; });
            if (same == kept.end()) {
                kept.push_back(&entry);
            } else if (entry.score >= (*same)->score) {
                *same = &entry;
            }
        }
        std::vector<SubmitScoreArgument> remaining;
        for (const auto& entry : submitScores) {
            if (std::find(kept.begin(), kept.end(), &entry) != kept.end()) remaining.push_back(entry);
        }
        submitScores = std::move(remaining);
    }
    void RemoveSubmitScore(int score, const std::string& mode) {
        const std::size_t hash = SubmitScoreArgument::Hash(score, mode);
        std::erase_if(submitScores, [hash](const SubmitScoreArgument& entry) { return entry.HashCode() == hash; });
    }

    BLOCKS_JSON_FIELDS(submitScores, playedGames)
};

// Found by mode id (or "total").
struct MasterLeaderBoard : IMasterData, Multiable {
    std::string leaderBoardId;
    BLOCKS_JSON_FIELDS_WITH_BASE(Multiable, leaderBoardId)
};

}  // namespace blocks::data
