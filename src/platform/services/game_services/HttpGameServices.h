#pragma once
// Game services over the score service blocks-scores (wire contract v1). The device keeps
// one anonymous account: a random device id and secret in the data folder, registered on
// activation; the session token lives in memory only. Every call runs on one worker thread
// with libcurl and short time-outs; its callback comes back through DeliverCompleted(). A
// service that is down, slow or erroring makes calls fail, never wait on the main thread.
#include "platform/core/MainThreadQueue.h"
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

    HttpGameServices(std::string baseUrl, std::filesystem::path dataFolder, long timeoutMilliseconds = 5000);
    ~HttpGameServices() override;

    void Configure(const GameServicesConfig& config) override;
    void Activate() override;
    int AvailabilityStatus() const override { return 0; }

    void Authenticate(ResultCallback callback) override;
    bool IsAuthenticated() const override { return !_playerId.empty(); }
    std::string PlayerId() const override { return _playerId; }

    void ReportScore(std::int64_t score, const std::string& leaderboardId, ResultCallback callback) override;
    void LoadRanking(const RankingQuery& query, PageCallback callback) override;
    void UpdateName(const std::string& userName, ResultCallback callback) override;

    void DeliverCompleted() override { _completed.Drain(); }

private:
    struct Session;
    using Job = std::function<void(Session&)>;

    void Queue(Job job);
    void Work();
    // Registers when there is no token; on the worker thread. Posts the player id on success.
    ServiceResult SignIn(Session& session);
    // A call with the session's token; a refused token is renewed once.
    ScoreServiceAnswer Authorized(Session& session, const std::string& method, const std::string& path,
                                  const std::string& body);

    std::string _baseUrl;
    std::filesystem::path _dataFolder;
    long _timeoutMilliseconds;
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
