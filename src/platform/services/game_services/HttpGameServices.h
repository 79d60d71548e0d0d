#pragma once
// Game services over the score service blocks-scores (wire contract v2). The device keeps
// one anonymous account: a random device id and secret in the data folder, registered on
// activation (and again after growing waits while that fails); the session token lives in
// memory only. Every call runs on one worker thread with libcurl and short time-outs; its
// callback comes back through DeliverCompleted(). A service that is down, slow or erroring,
// or whose answer does not have the contract's shape, makes calls fail, never wait on the
// main thread.
#include "platform/core/MainThreadQueue.h"
#include "platform/services/Backoff.h"
#include "platform/services/game_services/GameServices.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace blocks::platform {

struct ScoreServiceAnswer;

class HttpGameServices : public GameServices {
public:
    static constexpr const char* kAccountFile = "scores_account.json";

    // `signInRetry`: the waits between sign-in attempts while the service cannot be reached.
    HttpGameServices(std::string baseUrl, std::filesystem::path dataFolder, long timeoutMilliseconds = 5000,
                     BackoffPolicy signInRetry = {});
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

    void DeliverCompleted() override { _completed.Drain(); }

private:
    struct Session;
    struct Job {
        std::function<void(Session&)> run;
        std::function<void(const ServiceResult&)> failed;  // answers the caller when `run` threw
    };

    void Queue(std::function<void(Session&)> run, std::function<void(const ServiceResult&)> failed = {});
    void Work();
    void RunSafely(Session& session, const Job& job) noexcept;
    void Complete(const ResultCallback& callback, const ServiceResult& result);
    static std::string Escaped(Session& session, const std::string& text);
    // Registers when there is no token; on the worker thread. Posts the player id on success.
    ServiceResult SignIn(Session& session);
    // The sign-in made without being asked, tried again after a wait while it fails.
    void SignInOnItsOwn(Session& session);
    // A call with the session's token; a refused token is renewed once.
    ScoreServiceAnswer Authorized(Session& session, const std::string& method, const std::string& path,
                                  const std::string& body);

    std::string _baseUrl;
    std::filesystem::path _dataFolder;
    long _timeoutMilliseconds;
    BackoffPolicy _signInRetry;
    std::string _playerId;  // main thread
    MainThreadQueue _completed;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    std::atomic<bool> _stopping{false};
    std::unique_ptr<Session> _session;  // worker thread
    std::thread _worker;
};

}  // namespace blocks::platform
