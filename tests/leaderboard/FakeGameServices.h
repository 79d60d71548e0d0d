/*
 * Stands in for the score service in tests and gives them control over when each answer arrives. A
 * call is noted in a public list or counter, and its callback goes into one shared queue instead
 * of running inside the call. DeliverCompleted empties that queue through Release, unless
 * holdAnswers is set, so code under test sees answers later than its request, as with a real
 * network. Tests set the public fields to choose the answers, then read the recorded calls.
 */
#pragma once
// A game-services client that records every call and answers as the test says: at once on
// the next delivery (the default), refusing, or held until the test releases the answers.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/game_services/GameServices.h"

namespace blocks::leaderboard::testing {

class FakeGameServices final : public platform::GameServices {
public:
    struct Report {
        std::int64_t score;
        std::string leaderboardId;
        bool operator==(const Report&) const = default;
    };

    // What the fake answers.
    int availability = 0;
    // Sign-in, name, page and daily settings are read when the answer is delivered, so a change
    // made while an answer is held still counts. Score and game results are fixed at the moment of
    // the call.
    bool signInSucceeds = true;
    bool reportsSucceed = true;
    bool namesSucceed = true;
    bool holdAnswers = false;  // answers wait for Release()
    platform::RankingPage page;  // the page every ranking load answers with
    bool pageSucceeds = true;
    bool verifiesGames = false;
    bool issueSucceeds = true;
    bool issueAnswers = true;  // false: a game asked for is never answered
    bool gamesSucceed = true;
    bool gamesRefused = false;
    std::string refusal = "Refused";  // the service's reason when it refuses a game
    std::optional<platform::DailyStatus> daily;  // none: the daily challenge is not available

    // What it was asked.
    std::vector<platform::GameServicesConfig> configured;
    int activations = 0;
    int authentications = 0;
    std::vector<Report> reports;
    std::vector<platform::RankingQuery> queries;
    std::vector<std::string> names;
    std::vector<std::string> shownLeaderboards;
    std::vector<std::string> issued;
    std::vector<platform::PlayedGame> games;

    void Configure(const platform::GameServicesConfig& config) override { configured.push_back(config); }
    void Activate() override { ++activations; }
    int AvailabilityStatus() const override { return availability; }
    void Authenticate(platform::ResultCallback callback) override {
        ++authentications;
        Answer([this, callback] {
            // A failed attempt never signs out a player who is already in; only SignOut does that.
            _authenticated = _authenticated || signInSucceeds;
            if (callback) callback({signInSucceeds, signInSucceeds ? "Success" : "Refused"});
        });
    }
    bool IsAuthenticated() const override { return _authenticated; }
    std::string PlayerId() const override { return _authenticated ? "player-1" : ""; }
    void ReportScore(std::int64_t score, const std::string& leaderboardId, platform::ResultCallback callback) override {
        reports.push_back({score, leaderboardId});
        // An empty id fails even while reportsSucceed is true, which is how a mode without a
        // leaderboard shows up as a failure.
        bool success = reportsSucceed && !leaderboardId.empty();
        Answer([callback, success] {
            if (callback) callback({success, success ? "Success" : "Refused"});
        });
    }
    bool VerifiesGames() const override { return verifiesGames; }
    void IssueGame(const std::string& leaderboardId, platform::IssueCallback callback) override {
        issued.push_back(leaderboardId);
        // The request is recorded but its callback is dropped, so the caller has to rely on its
        // own time limit.
        if (!issueAnswers) return;
        bool success = issueSucceeds;
        Answer([callback, success, leaderboardId] {
            if (callback)
                callback({success, success ? "Success" : "Offline"},
                         success ? platform::IssuedGame{"game-" + leaderboardId, 42} : platform::IssuedGame{});
        });
    }
    void ReportGame(const platform::PlayedGame& game, platform::ResultCallback callback) override {
        games.push_back(game);
        platform::ServiceResult result{gamesSucceed, gamesSucceed ? "Success" : "Unreachable", gamesRefused};
        // A refusal wins over gamesSucceed. The third field tells a final refusal from a failure
        // worth another try.
        if (gamesRefused) result = {false, refusal, true};
        Answer([callback, result] {
            if (callback) callback(result);
        });
    }
    void ShowLeaderboard(const std::string& leaderboardId) override {
        shownLeaderboards.push_back(leaderboardId);
        GameServices::ShowLeaderboard(leaderboardId);
    }
    void LoadRanking(const platform::RankingQuery& query, platform::PageCallback callback) override {
        queries.push_back(query);
        Answer([this, callback] {
            if (callback) callback({pageSucceeds, pageSucceeds ? "Success" : "Refused"}, page);
        });
    }
    void LoadDaily(platform::DailyCallback callback) override {
        Answer([this, callback] {
            if (callback) callback({daily.has_value(), daily ? "Success" : "Offline"}, daily.value_or(platform::DailyStatus{}));
        });
    }
    void UpdateName(const std::string& userName, platform::ResultCallback callback) override {
        names.push_back(userName);
        Answer([this, callback] {
            if (callback) callback({namesSucceed, namesSucceed ? "Success" : "Refused"});
        });
    }
    void DeliverCompleted() override {
        if (holdAnswers) return;
        Release();
    }
    void Release() {
        // The queue is moved out before the callbacks run: one that makes a new request appends to
        // _answers, which would invalidate this loop's iterators. The new request is answered at
        // the next delivery.
        auto answers = std::move(_answers);
        _answers.clear();
        for (auto& answer : answers) answer();
    }
    // Leaves the queue alone, so a successful sign-in still waiting there would sign the player in
    // again.
    void SignOut() { _authenticated = false; }

private:
    void Answer(std::function<void()> answer) { _answers.push_back(std::move(answer)); }

    bool _authenticated = false;
    std::vector<std::function<void()>> _answers;
};

}  // namespace blocks::leaderboard::testing
