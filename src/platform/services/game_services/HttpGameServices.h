#pragma once
// Game services over the score service blocks-scores (wire contract v2). The device keeps
// one anonymous account: a random device id and secret in the data folder, registered on
// activation (and again after growing waits while that fails); the session token lives in
// memory only. Calls go out one at a time through the platform's asynchronous HTTP client,
// each with a short time-out; every step of a call (signing in first when there is no token,
// the call, a second try with a new token when the service refuses the old one) continues
// from the completion of the one before, on the main thread, from DeliverCompleted(). Nothing
// waits: a wait before signing in again is a due time checked there. A service that is down,
// slow or erroring, or whose answer does not have the contract's shape, makes calls fail.
#include "platform/core/MainThreadQueue.h"
#include "platform/services/Backoff.h"
#include "platform/services/game_services/DeviceAccount.h"
#include "platform/services/game_services/GameServices.h"
#include "platform/services/http/HttpClient.h"

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace blocks::platform {

struct ScoreServiceAnswer;

class HttpGameServices : public GameServices {
public:
    static constexpr const char* kAccountFile = "scores_account.json";
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // `signInRetry`: the waits between sign-in attempts while the service cannot be reached.
    HttpGameServices(std::string baseUrl, std::filesystem::path dataFolder, long timeoutMilliseconds = 5000,
                     BackoffPolicy signInRetry = {});
    // Over a given HTTP client, with a clock for the waits (tests).
    HttpGameServices(std::string baseUrl, std::filesystem::path dataFolder, std::unique_ptr<HttpClient> http,
                     long timeoutMilliseconds, BackoffPolicy signInRetry, Clock now);
    ~HttpGameServices() override;

    void Configure(const GameServicesConfig& config) override;
    void Activate() override;
    int AvailabilityStatus() const override { return 0; }

    void Authenticate(ResultCallback callback) override;
    bool IsAuthenticated() const override { return !_playerId.empty(); }
    std::string PlayerId() const override { return _playerId; }

    void ReportScore(std::int64_t score, const std::string& leaderboardId, ResultCallback callback) override;
    bool VerifiesGames() const override { return true; }
    void IssueGame(const std::string& leaderboardId, IssueCallback callback) override;
    void ReportGame(const PlayedGame& game, ResultCallback callback) override;
    void LoadRanking(const RankingQuery& query, PageCallback callback) override;
    void LoadDaily(DailyCallback callback) override;
    void UpdateName(const std::string& userName, ResultCallback callback) override;

    void DeliverCompleted() override;

private:
    struct Call {
        std::string method;
        std::string path;
        std::string body;
    };
    struct Job {
        std::optional<Call> call;  // none: signing in is the whole job
        std::function<void(const ScoreServiceAnswer&)> answered;
        std::function<void(const ServiceResult&)> failed;  // answers the caller when `answered` threw
        int refusedTokens = 0;
    };

    // Queues a call; `makeCall` runs at once (a value that cannot be sent fails the call).
    void Queue(const std::function<Call()>& makeCall, std::function<void(const ScoreServiceAnswer&)> answered,
               std::function<void(const ServiceResult&)> failed);
    void Queue(Job job);
    void StartNext();
    // The next exchange of the current job: a sign-in while there is no token, then its call.
    void Continue();
    void Send(const std::string& method, const std::string& path, const std::string& body,
              void (HttpGameServices::*answered)(const ScoreServiceAnswer&));
    void SignedIn(const ScoreServiceAnswer& answer);
    void CallAnswered(const ScoreServiceAnswer& answer);
    void Finish(const ScoreServiceAnswer& answer);
    // Whatever a step runs into (a hostile answer, a full disk, no memory), the caller is
    // answered and the next call goes on.
    void Fail(const std::string& why);
    // The sign-in made without being asked, tried again after a wait while it fails.
    void SignInOnItsOwn();
    void Complete(const ResultCallback& callback, const ServiceResult& result);

    std::string _baseUrl;
    std::filesystem::path _dataFolder;
    long _timeoutMilliseconds;
    Backoff _signInRetry;
    Clock _now;
    std::string _playerId;
    MainThreadQueue _completed;

    bool _active = false;
    std::optional<DeviceAccountFile> _account;
    std::string _token;
    // The next attempt of the client's own sign-in while it keeps failing; none once signed in.
    std::optional<std::chrono::steady_clock::time_point> _signInDue;
    std::deque<Job> _jobs;
    std::optional<Job> _current;
    std::unique_ptr<HttpClient> _http;
};

}  // namespace blocks::platform
