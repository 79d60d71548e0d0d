#include "platform/services/game_services/HttpGameServices.h"

#include "data/json/Json.h"
#include "log/Log.h"
#include "platform/services/CappedBody.h"
#include "platform/services/game_services/ScoreRange.h"
#include "platform/services/game_services/ScoreServiceAnswers.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

namespace blocks::platform {

namespace {

constexpr size_t kMaxAnswerBytes = 256 * 1024;

struct DeviceAccountFile {
    std::string device;
    std::string secret;
    BLOCKS_JSON_FIELDS(device, secret)
};

std::string RandomHex(size_t bytes) {
    std::random_device source;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < bytes; ++i) {
        auto value = source();
        text += kDigits[(value >> 4) & 15];
        text += kDigits[value & 15];
    }
    return text;
}

bool Usable(const DeviceAccountFile& account) {
    return account.device.size() >= 16 && account.device.size() <= 128 && account.secret.size() >= 32 &&
           account.secret.size() <= 256;
}

// The device's account, made on first use. Only its owner may read the file: it holds the
// secret that proves this device to the service.
DeviceAccountFile LoadOrCreateAccount(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        try {
            auto account = json::To<DeviceAccountFile>(text.str(), {.maxBytes = 4096, .maxDepth = 4});
            if (Usable(account)) return account;
        } catch (const json::JsonError&) {
        }
        auto aside = path;
        aside += ".damaged";
        std::filesystem::rename(path, aside, error);
        log::Error("score service account {} is damaged; kept as {}, a new account is made", path.string(),
                   aside.string());
    }
    DeviceAccountFile account{"device-" + RandomHex(16), RandomHex(32)};
    auto partial = path;
    partial += ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        std::filesystem::permissions(partial, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     error);
        file << json::ToJson(account);
        if (!file.flush()) log::Error("cannot write the score service account to {}", partial.string());
    }
    std::filesystem::rename(partial, path, error);
    if (error) log::Error("cannot keep the score service account at {}: {}", path.string(), error.message());
    return account;
}

int AbortWhenStopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

// The "error" text of an answer, or a description of what went wrong.
std::string Reason(const ScoreServiceAnswer& answer);

}  // namespace

struct ScoreServiceAnswer {
    long status = 0;  // 0: no answer (down, time-out, aborted)
    std::string body;
    std::string transportError;
    std::string failure;  // why the call was never made (sign-in failed)

    bool Ok() const { return status >= 200 && status < 300; }
    json::Json Document() const {
        try {
            return json::ParseUntrusted(body, {.maxBytes = kMaxAnswerBytes, .maxDepth = 8});
        } catch (const json::JsonError&) {
            return json::Json();
        }
    }
};

namespace {

ScoreServiceAnswer Failed(long status, std::string why) {
    ScoreServiceAnswer answer;
    answer.status = status;
    answer.failure = std::move(why);
    return answer;
}

std::string Reason(const ScoreServiceAnswer& answer) {
    if (!answer.failure.empty()) return answer.failure;
    if (answer.status == 0) return "score service unreachable: " + answer.transportError;
    auto document = answer.Document();
    if (document.is_object() && document.contains("error") && document["error"].is_string())
        return document["error"].get<std::string>().substr(0, 200);
    return "score service answered " + std::to_string(answer.status);
}

// A call's outcome from its answer and whether that answer had the contract's shape.
ServiceResult Outcome(const ScoreServiceAnswer& answer, bool wellFormed, const std::string& problem,
                      long success = 200) {
    if (answer.status == success && wellFormed) return {true, "Success"};
    if (answer.status == success) return {false, "score service sent a malformed answer: " + problem};
    // The contract's answer to a value the service will never take (a score out of range, a
    // refused name): sending it again cannot help.
    return {false, Reason(answer), answer.status == 422};
}

}  // namespace

struct HttpGameServices::Session {
    explicit Session(BackoffPolicy retry) : signInRetry(retry) {}

    DeviceAccountFile account;
    std::string token;
    std::unique_ptr<CURL, void (*)(CURL*)> curl{nullptr, curl_easy_cleanup};
    // The next attempt of the client's own sign-in while it keeps failing; none once signed in.
    std::optional<std::chrono::steady_clock::time_point> signInDue;
    Backoff signInRetry;
};

HttpGameServices::HttpGameServices(std::string baseUrl, std::filesystem::path dataFolder, long timeoutMilliseconds,
                                   BackoffPolicy signInRetry)
    : _baseUrl(std::move(baseUrl)),
      _dataFolder(std::move(dataFolder)),
      _timeoutMilliseconds(timeoutMilliseconds),
      _signInRetry(signInRetry) {
    while (!_baseUrl.empty() && _baseUrl.back() == '/') _baseUrl.pop_back();
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpGameServices::~HttpGameServices() {
    _stopping = true;
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
}

void HttpGameServices::Configure(const GameServicesConfig&) {}

void HttpGameServices::Activate() {
    if (_worker.joinable()) return;
    _worker = std::thread([this] { Work(); });
    // A device account needs nobody's consent: it signs in at once, and again later while the
    // service cannot be reached.
    Queue([this](Session& session) { SignInOnItsOwn(session); });
}

void HttpGameServices::Authenticate(ResultCallback callback) {
    Queue([this, callback](Session& session) { Complete(callback, SignIn(session)); },
          [this, callback](const ServiceResult& failed) { Complete(callback, failed); });
}

void HttpGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId, ResultCallback callback) {
    if (score < 0 || score > kMaxLeaderboardScore) {
        log::Warn("score {} for {} is beyond what a leaderboard takes; not sent", score, leaderboardId);
        Complete(callback, {false, "score out of range", true});
        return;
    }
    Queue(
        [this, score, leaderboardId, callback](Session& session) {
            auto answer = Authorized(session, "POST", "/v1/leaderboards/" + Escaped(session, leaderboardId) + "/scores",
                                     json::Dump(json::Json{{"score", score}}));
            std::string problem;
            bool wellFormed = answer.status == 200 && ReadReportAnswer(answer.Document(), score, problem);
            auto result = Outcome(answer, wellFormed, problem);
            if (!result.success) log::Warn("score {} for {} not delivered: {}", score, leaderboardId, result.message);
            Complete(callback, result);
        },
        [this, callback](const ServiceResult& failed) { Complete(callback, failed); });
}

void HttpGameServices::IssueGame(const std::string& leaderboardId, IssueCallback callback) {
    auto answerWith = [this, callback](const ServiceResult& result, IssuedGame game) {
        _completed.Post([callback, result, game = std::move(game)] {
            if (callback) callback(result, game);
        });
    };
    Queue(
        [this, leaderboardId, answerWith](Session& session) {
            auto answer =
                Authorized(session, "POST", "/v1/games", json::Dump(json::Json{{"leaderboard", leaderboardId}}));
            std::string problem;
            std::optional<IssuedGame> game;
            if (answer.status == 201) game = ReadIssuedGameAnswer(answer.Document(), problem);
            auto result = Outcome(answer, game.has_value(), problem, 201);
            if (!result.success) log::Warn("no game issued for {}: {}", leaderboardId, result.message);
            answerWith(result, game.value_or(IssuedGame{}));
        },
        [answerWith](const ServiceResult& failed) { answerWith(failed, IssuedGame{}); });
}

void HttpGameServices::ReportGame(const PlayedGame& game, ResultCallback callback) {
    Queue(
        [this, game, callback](Session& session) {
            auto answer = Authorized(session, "POST", "/v1/games/" + Escaped(session, game.gameId),
                                     json::Dump(json::Json{{"moves", game.moves},
                                                           {"revives", game.revives},
                                                           {"score", game.score}}));
            std::string problem;
            bool wellFormed = answer.status == 200 && ReadPlayedGameAnswer(answer.Document(), game.score, problem);
            auto result = Outcome(answer, wellFormed, problem);
            if (!result.success) log::Warn("game {} not delivered: {}", game.gameId, result.message);
            Complete(callback, result);
        },
        [this, callback](const ServiceResult& failed) { Complete(callback, failed); });
}

void HttpGameServices::LoadRanking(const RankingQuery& query, PageCallback callback) {
    auto answerWith = [this, callback](const ServiceResult& result, RankingPage page) {
        _completed.Post([callback, result, page = std::move(page)] {
            if (callback) callback(result, page);
        });
    };
    Queue(
        [this, query, answerWith](Session& session) {
            auto path = "/v1/leaderboards/" + Escaped(session, query.leaderboardId) +
                        "?span=" + std::string(TimeSpanId(query.span)) +
                        "&from=" + std::to_string(std::max(1, query.fromRank)) +
                        "&count=" + std::to_string(std::clamp(query.count, 1, 100));
            auto answer = Authorized(session, "GET", path, "");
            std::string problem;
            std::optional<RankingPage> page;
            if (answer.status == 200) page = ReadRankingAnswer(answer.Document(), problem);
            auto result = Outcome(answer, page.has_value(), problem);
            if (!result.success) log::Warn("ranking {} not loaded: {}", query.leaderboardId, result.message);
            answerWith(result, page.value_or(RankingPage{}));
        },
        [answerWith](const ServiceResult& failed) { answerWith(failed, RankingPage{}); });
}

void HttpGameServices::LoadDaily(DailyCallback callback) {
    auto answerWith = [this, callback](const ServiceResult& result, DailyStatus status) {
        _completed.Post([callback, result, status = std::move(status)] {
            if (callback) callback(result, status);
        });
    };
    Queue(
        [this, answerWith](Session& session) {
            auto answer = Authorized(session, "GET", "/v1/daily", "");
            std::string problem;
            std::optional<DailyStatus> status;
            if (answer.status == 200) status = ReadDailyAnswer(answer.Document(), problem);
            auto result = Outcome(answer, status.has_value(), problem);
            if (!result.success) log::Warn("daily challenge not loaded: {}", result.message);
            answerWith(result, status.value_or(DailyStatus{}));
        },
        [answerWith](const ServiceResult& failed) { answerWith(failed, DailyStatus{}); });
}

void HttpGameServices::UpdateName(const std::string& userName, ResultCallback callback) {
    Queue(
        [this, userName, callback](Session& session) {
            auto answer =
                Authorized(session, "PUT", "/v1/players/me/name", json::Dump(json::Json{{"userName", userName}}));
            std::string problem;
            bool wellFormed = answer.status == 200 && ReadNameAnswer(answer.Document(), userName, problem);
            auto result = Outcome(answer, wellFormed, problem);
            if (!result.success) log::Warn("name not taken by the score service: {}", result.message);
            Complete(callback, result);
        },
        [this, callback](const ServiceResult& failed) { Complete(callback, failed); });
}

void HttpGameServices::Complete(const ResultCallback& callback, const ServiceResult& result) {
    _completed.Post([callback, result] {
        if (callback) callback(result);
    });
}

std::string HttpGameServices::Escaped(Session& session, const std::string& text) {
    std::unique_ptr<char, void (*)(void*)> escaped(
        curl_easy_escape(session.curl.get(), text.c_str(), static_cast<int>(text.size())), curl_free);
    return escaped ? escaped.get() : "";
}

void HttpGameServices::Queue(std::function<void(Session&)> run, std::function<void(const ServiceResult&)> failed) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back({std::move(run), std::move(failed)});
    }
    _wake.notify_one();
}

void HttpGameServices::Work() {
    Session session(_signInRetry);
    RunSafely(session, {[this](Session& own) {
                  own.account = LoadOrCreateAccount(_dataFolder / kAccountFile);
                  own.curl.reset(curl_easy_init());
              },
                        {}});
    while (true) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            auto ready = [this] { return _stopping || !_jobs.empty(); };
            if (session.signInDue) {
                _wake.wait_until(lock, *session.signInDue, ready);
            } else {
                _wake.wait(lock, ready);
            }
            if (_stopping) return;
            if (_jobs.empty()) {
                job = {[this](Session& own) { SignInOnItsOwn(own); }, {}};
            } else {
                job = std::move(_jobs.front());
                _jobs.pop_front();
            }
        }
        RunSafely(session, job);
    }
}

// Whatever a call runs into (a hostile answer, a full disk, no memory), the worker goes on and
// the caller is answered.
void HttpGameServices::RunSafely(Session& session, const Job& job) noexcept {
    std::string why;
    try {
        job.run(session);
        return;
    } catch (const std::exception& error) {
        why = error.what();
    } catch (...) {
        why = "unknown error";
    }
    try {
        log::Error("a call to the score service failed: {}", why);
        if (job.failed) job.failed({false, "score service client error: " + why});
    } catch (...) {
    }
}

void HttpGameServices::SignInOnItsOwn(Session& session) {
    session.signInDue.reset();
    if (SignIn(session).success) return;
    const double wait = session.signInRetry.Next();
    session.signInDue = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(wait));
}

namespace {

ScoreServiceAnswer Send(CURL* curl, const std::string& url, const std::string& method, const std::string& body,
                        const std::string& token, long timeoutMilliseconds, std::atomic<bool>& stopping) {
    ScoreServiceAnswer answer;
    if (!curl) {
        answer.transportError = "no HTTP client";
        return answer;
    }
    curl_easy_reset(curl);
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    std::string authorization = "Authorization: Bearer " + token;
    if (!token.empty()) headers = curl_slist_append(headers, authorization.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    if (method != "GET") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMilliseconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMilliseconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectCapped);
    CappedBody capped{answer.body, kMaxAnswerBytes};
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &capped);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortWhenStopping);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    if (result == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    } else {
        answer.body.clear();
        answer.transportError = errorText[0] ? errorText : curl_easy_strerror(result);
    }
    return answer;
}

}  // namespace

ServiceResult HttpGameServices::SignIn(Session& session) {
    if (!session.token.empty()) return {true, "Success"};
    auto answer = Send(session.curl.get(), _baseUrl + "/v1/players", "POST",
                       json::ToJson(session.account), "", _timeoutMilliseconds, _stopping);
    std::string problem;
    std::optional<ScoreServiceAccount> account;
    if (answer.Ok()) account = ReadAccountAnswer(answer.Document(), problem);
    if (!account) {
        auto reason = answer.Ok() ? "score service sent a malformed account: " + problem : Reason(answer);
        log::Warn("sign-in at the score service failed: {}", reason);
        return {false, reason};
    }
    session.token = std::move(account->token);
    session.signInDue.reset();
    session.signInRetry.Reset();
    _completed.Post([this, player = std::move(account->playerId)] { _playerId = player; });
    return {true, "Success"};
}

ScoreServiceAnswer HttpGameServices::Authorized(Session& session, const std::string& method, const std::string& path,
                                                const std::string& body) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto signedIn = SignIn(session);
        if (!signedIn.success) return Failed(0, signedIn.message);
        auto answer = Send(session.curl.get(), _baseUrl + path, method, body, session.token, _timeoutMilliseconds,
                           _stopping);
        if (answer.status != 401) return answer;
        session.token.clear();  // expired or from another key: register again for a new one
    }
    return Failed(401, "the score service refused the token");
}

}  // namespace blocks::platform
