/*
 * Turns each request of the game into a job, sends the jobs over HTTP one at a time and posts
 * their outcomes to a main-thread queue. Queue builds the call at once, and StartNext makes the
 * oldest job current when the client is active and idle. Continue picks that job's next step:
 * registering while there is no token, sending its call, or finishing a job that was only a
 * sign-in. SignedIn and CallAnswered take the answers and lead back to Continue or on to Finish,
 * while exceptions go to Fail. Finish and Fail both release the current job before the next one
 * starts.
 */
#include "platform/services/game_services/HttpGameServices.h"

#include "data/json/Json.h"
#include "log/Log.h"
#include "platform/services/game_services/ScoreRange.h"
#include "platform/services/game_services/ScoreServiceAnswers.h"

#include <algorithm>
#include <exception>

namespace blocks::platform {

namespace {

// Applied twice: as the limit given to the HTTP client and again when the body is parsed.
constexpr size_t kMaxAnswerBytes = 256 * 1024;

// The "error" text of an answer, or a description of what went wrong.
std::string Reason(const ScoreServiceAnswer& answer);

}  // namespace

// What a job's `answered` function receives, whether or not its call went out. A non-empty
// `failure` takes precedence over the status, and sign-in jobs look at nothing else. The type
// stands outside the unnamed namespace because the header declares it.
struct ScoreServiceAnswer {
    long status = 0;  // 0: no answer (down, time-out, aborted)
    std::string body;
    std::string transportError;
    std::string failure;  // why the call was never made (sign-in failed)

    bool Ok() const { return status >= 200 && status < 300; }
    // Parses anew at each call. A body that is not JSON, is too long or is nested too deeply gives
    // a default document instead of an exception, so the caller treats it as an answer of the
    // wrong shape.
    json::Json Document() const {
        try {
            return json::ParseUntrusted(body, {.maxBytes = kMaxAnswerBytes, .maxDepth = 8});
        } catch (const json::JsonError&) {
            return json::Json();
        }
    }
};

namespace {

ScoreServiceAnswer FromResponse(HttpResponse response) {
    ScoreServiceAnswer answer;
    answer.status = response.status;
    answer.body = std::move(response.body);
    answer.transportError = std::move(response.error);
    return answer;
}

ScoreServiceAnswer Failed(long status, std::string why) {
    ScoreServiceAnswer answer;
    answer.status = status;
    answer.failure = std::move(why);
    return answer;
}

// The most specific cause wins: the client's own failure, then the transport error, then the
// service's text cut to 200 bytes, then the bare status. A 503 with an HTML body ends as "score
// service answered 503".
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
    // The status must match exactly, not just be in the 2xx range: where 201 is expected, a 200
    // counts as a failure and its message comes from Reason.
    if (answer.status == success && wellFormed) return {true, "Success"};
    if (answer.status == success) return {false, "score service sent a malformed answer: " + problem};
    // The contract's answer to a value the service will never take (a score out of range, a
    // refused name): sending it again cannot help.
    return {false, Reason(answer), answer.status == 422};
}

}  // namespace

HttpGameServices::HttpGameServices(std::string baseUrl, std::filesystem::path dataFolder, long timeoutMilliseconds,
                                   BackoffPolicy signInRetry)
    : HttpGameServices(std::move(baseUrl), std::move(dataFolder), MakeHttpClient(), timeoutMilliseconds, signInRetry,
                       [] { return std::chrono::steady_clock::now(); }) {}

// Trailing slashes are stripped from the base because each request path starts with its own.
HttpGameServices::HttpGameServices(std::string baseUrl, std::filesystem::path dataFolder,
                                   std::unique_ptr<HttpClient> http, long timeoutMilliseconds,
                                   BackoffPolicy signInRetry, Clock now)
    : _baseUrl(std::move(baseUrl)),
      _dataFolder(std::move(dataFolder)),
      _timeoutMilliseconds(timeoutMilliseconds),
      _signInRetry(signInRetry),
      _now(std::move(now)),
      _http(std::move(http)) {
    while (!_baseUrl.empty() && _baseUrl.back() == '/') _baseUrl.pop_back();
}

// The call in flight ends with the client; its completion and the callbacks not yet run are dropped.
HttpGameServices::~HttpGameServices() { _http.reset(); }

// The settings have no effect here: the account comes from the device's file, not from a
// configured name.
void HttpGameServices::Configure(const GameServicesConfig&) {}

// Calls made earlier are already queued, so the sign-in goes behind them. The first of them then
// registers on its own behalf, and the sign-in job later finds the token and ends without an
// exchange.
void HttpGameServices::Activate() {
    if (_active) return;
    _active = true;
    // A device account needs nobody's consent: it signs in at once, and again later while the
    // service cannot be reached.
    SignInOnItsOwn();
}

void HttpGameServices::DeliverCompleted() {
    // Comes before the drain so that outcomes posted by these completions reach the game in the
    // same frame.
    _http->DeliverCompleted();
    // Retries only when idle, since a current or queued job would itself sign in while there is no
    // token.
    if (_signInDue && !_current && _jobs.empty() && _now() >= *_signInDue) SignInOnItsOwn();
    _completed.Drain();
}

// The job carries no call. With a token at hand it succeeds without touching the network;
// otherwise one registration decides it, and a failure passes on the reason SignedIn found.
void HttpGameServices::Authenticate(ResultCallback callback) {
    Job signIn;
    signIn.answered = [this, callback](const ScoreServiceAnswer& answer) {
        Complete(callback, answer.failure.empty() ? ServiceResult{true, "Success"} : ServiceResult{false, answer.failure});
    };
    signIn.failed = [this, callback](const ServiceResult& failed) { Complete(callback, failed); };
    Queue(std::move(signIn));
}

void HttpGameServices::SignInOnItsOwn() {
    // Cleared before queueing, or later frames would find the time still due and queue further
    // attempts.
    _signInDue.reset();
    Job signIn;
    signIn.answered = [this](const ScoreServiceAnswer& answer) {
        if (answer.failure.empty()) return;
        const double wait = _signInRetry.Next();
        // The wait is a fractional number of seconds, which the clock's integer ticks do not
        // accept without a cast.
        _signInDue = _now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(wait));
    };
    Queue(std::move(signIn));
}

void HttpGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId, ResultCallback callback) {
    // Checked before anything is queued. The answer still goes through Complete, so the callback
    // runs in a later drain, and `refused` tells the caller not to send the score again.
    if (score < 0 || score > kMaxLeaderboardScore) {
        log::Warn("score {} for {} is beyond what a leaderboard takes; not sent", score, leaderboardId);
        Complete(callback, {false, "score out of range", true});
        return;
    }
    // The first function may capture by reference because Queue runs it before returning. The
    // other two run later and therefore hold copies.
    Queue(
        [&] {
            return Call{"POST", "/v1/leaderboards/" + UrlEscaped(leaderboardId) + "/scores",
                        json::Dump(json::Json{{"score", score}})};
        },
        [this, score, leaderboardId, callback](const ScoreServiceAnswer& answer) {
            std::string problem;
            // Other statuses skip the parsing, and `problem` stays empty; Outcome does not use it
            // for them.
            bool wellFormed = answer.status == 200 && ReadReportAnswer(answer.Document(), score, problem);
            auto result = Outcome(answer, wellFormed, problem);
            if (!result.success) log::Warn("score {} for {} not delivered: {}", score, leaderboardId, result.message);
            Complete(callback, result);
        },
        [this, callback](const ServiceResult& failed) { Complete(callback, failed); });
}

void HttpGameServices::IssueGame(const std::string& leaderboardId, IssueCallback callback) {
    // Shared by both ways a job can end, so the result and the game are posted together. On
    // failure the game is a default one with an empty id and seed 0, so the callback must look at
    // the result first.
    auto answerWith = [this, callback](const ServiceResult& result, IssuedGame game) {
        _completed.Post([callback, result, game = std::move(game)] {
            if (callback) callback(result, game);
        });
    };
    Queue([&] { return Call{"POST", "/v1/games", json::Dump(json::Json{{"leaderboard", leaderboardId}})}; },
          [leaderboardId, answerWith](const ScoreServiceAnswer& answer) {
              std::string problem;
              std::optional<IssuedGame> game;
              // A dealt game is answered with 201, unlike the other calls here; the same number is
              // passed to Outcome below.
              if (answer.status == 201) game = ReadIssuedGameAnswer(answer.Document(), problem);
              auto result = Outcome(answer, game.has_value(), problem, 201);
              if (!result.success) log::Warn("no game issued for {}: {}", leaderboardId, result.message);
              answerWith(result, game.value_or(IssuedGame{}));
          },
          [answerWith](const ServiceResult& failed) { answerWith(failed, IssuedGame{}); });
}

void HttpGameServices::ReportGame(const PlayedGame& game, ResultCallback callback) {
    Queue(
        [&] {
            return Call{"POST", "/v1/games/" + UrlEscaped(game.gameId),
                        json::Dump(json::Json{{"moves", game.moves}, {"revives", game.revives}, {"score", game.score}})};
        },
        [this, game, callback](const ScoreServiceAnswer& answer) {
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
        [&] {
            // Out-of-range values are adjusted, not rejected: rank 0 becomes 1, a count of 0
            // becomes 1 and a count of 500 becomes 100, so a caller may get fewer rows than it
            // asked for.
            return Call{"GET",
                        "/v1/leaderboards/" + UrlEscaped(query.leaderboardId) +
                            "?span=" + std::string(TimeSpanId(query.span)) +
                            "&from=" + std::to_string(std::max(1, query.fromRank)) +
                            "&count=" + std::to_string(std::clamp(query.count, 1, 100)),
                        ""};
        },
        [query, answerWith](const ScoreServiceAnswer& answer) {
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
    // A failed load hands over a default status, in which `played` is false; only a successful
    // result makes that field meaningful.
    auto answerWith = [this, callback](const ServiceResult& result, DailyStatus status) {
        _completed.Post([callback, result, status = std::move(status)] {
            if (callback) callback(result, status);
        });
    };
    Queue([] { return Call{"GET", "/v1/daily", ""}; },
        [answerWith](const ScoreServiceAnswer& answer) {
            std::string problem;
            std::optional<DailyStatus> status;
            if (answer.status == 200) status = ReadDailyAnswer(answer.Document(), problem);
            auto result = Outcome(answer, status.has_value(), problem);
            if (!result.success) log::Warn("daily challenge not loaded: {}", result.message);
            answerWith(result, status.value_or(DailyStatus{}));
        },
        [answerWith](const ServiceResult& failed) { answerWith(failed, DailyStatus{}); });
}

// A name answered with 422 comes back with `refused` set, and with the service's own text when the
// answer holds one.
void HttpGameServices::UpdateName(const std::string& userName, ResultCallback callback) {
    Queue([&] { return Call{"PUT", "/v1/players/me/name", json::Dump(json::Json{{"userName", userName}})}; },
          [this, userName, callback](const ScoreServiceAnswer& answer) {
              std::string problem;
              bool wellFormed = answer.status == 200 && ReadNameAnswer(answer.Document(), userName, problem);
              auto result = Outcome(answer, wellFormed, problem);
              if (!result.success) log::Warn("name not taken by the score service: {}", result.message);
              Complete(callback, result);
          },
          [this, callback](const ServiceResult& failed) { Complete(callback, failed); });
}

// Callback and result are copied into the posted task, as the references may be gone when the
// queue is drained.
void HttpGameServices::Complete(const ResultCallback& callback, const ServiceResult& result) {
    _completed.Post([callback, result] {
        if (callback) callback(result);
    });
}

void HttpGameServices::Queue(const std::function<Call()>& makeCall,
                             std::function<void(const ScoreServiceAnswer&)> answered,
                             std::function<void(const ServiceResult&)> failed) {
    // An exception while building the call answers the caller and leaves the queue untouched. The
    // `failed` functions given here only post, so even this answer does not run inside the
    // caller's request.
    std::optional<Call> call;
    try {
        call = makeCall();
    } catch (const std::exception& error) {
        log::Error("a call to the score service failed: {}", error.what());
        failed({false, std::string("score service client error: ") + error.what()});
        return;
    }
    Queue({std::move(call), std::move(answered), std::move(failed)});
}

void HttpGameServices::Queue(Job job) {
    _jobs.push_back(std::move(job));
    StartNext();
}

// One call at a time, in the order they were made, once the client is active.
void HttpGameServices::StartNext() {
    // The current job blocks the queue through all its exchanges, including a sign-in and a
    // repeated call. Finish and Fail call this again once they have emptied `_current`.
    if (!_active || _current || _jobs.empty()) return;
    _current = std::move(_jobs.front());
    _jobs.pop_front();
    Continue();
}

void HttpGameServices::Continue() {
    try {
        // A first call passes here twice: without a token it registers, SignedIn stores the token
        // and returns here, and then the call itself is sent.
        if (_token.empty()) {
            // Read from disk once and then kept, so later registrations present the same id and
            // secret.
            if (!_account) _account = LoadOrCreateAccount(_dataFolder / kAccountFile);
            Send("POST", "/v1/players", json::ToJson(*_account), &HttpGameServices::SignedIn);
        } else if (_current->call) {
            Send(_current->call->method, _current->call->path, _current->call->body, &HttpGameServices::CallAnswered);
        } else {
            // A job without a call has reached its goal once there is a token. The empty `failure`
            // is what its function reads as success.
            Finish(ScoreServiceAnswer{200, {}, {}, {}});
        }
    } catch (const std::exception& error) {
        Fail(error.what());
    }
}

// `answered` names the step that takes the response: SignedIn after a registration, CallAnswered
// after a job's call.
void HttpGameServices::Send(const std::string& method, const std::string& path, const std::string& body,
                            void (HttpGameServices::*answered)(const ScoreServiceAnswer&)) {
    HttpRequest request;
    request.method = method;
    request.url = _baseUrl + path;
    request.headers = {{"Content-Type", "application/json"}};
    request.body = body;
    request.timeoutMilliseconds = _timeoutMilliseconds;
    request.maxAnswerBytes = kMaxAnswerBytes;
    // Registrations go out without this header, as Continue sends them only while the token is
    // empty.
    if (!_token.empty()) request.headers.emplace_back("Authorization", "Bearer " + _token);
    _http->Send(std::move(request), [this, answered](HttpResponse response) {
        // An exception in a later step ends the job through Fail instead of escaping into the HTTP
        // client's delivery.
        try {
            (this->*answered)(FromResponse(std::move(response)));
        } catch (const std::exception& error) {
            Fail(error.what());
        }
    });
}

void HttpGameServices::SignedIn(const ScoreServiceAnswer& answer) {
    std::string problem;
    std::optional<ScoreServiceAccount> account;
    if (answer.Ok()) account = ReadAccountAnswer(answer.Document(), problem);
    if (!account) {
        auto reason = answer.Ok() ? "score service sent a malformed account: " + problem : Reason(answer);
        log::Warn("sign-in at the score service failed: {}", reason);
        // Only the current job fails, without its call being sent. The next one in the queue tries
        // to register again.
        Finish(Failed(0, reason));
        return;
    }
    _token = std::move(account->token);
    // Any job's sign-in counts, so a pending retry is cancelled and the waits start over.
    _signInDue.reset();
    _signInRetry.Reset();
    _playerId = std::move(account->playerId);
    // Resumes the same job, which now has a token.
    Continue();
}

// A refused token (expired, or from another key) is renewed once: register again for a new one.
void HttpGameServices::CallAnswered(const ScoreServiceAnswer& answer) {
    // Everything but a refused token ends the job here, errors and a missing answer included; the
    // job's own function judges them.
    if (answer.status != 401) {
        Finish(answer);
        return;
    }
    // Dropped even on the second refusal, so the next job registers afresh. The player id stays,
    // and the player still counts as authenticated meanwhile.
    _token.clear();
    // The first 401 raises the count to 1 and repeats the job from registration; the second raises
    // it to 2 and fails it, which prevents an endless loop.
    if (++_current->refusedTokens < 2) {
        Continue();
        return;
    }
    Finish(Failed(401, "the score service refused the token"));
}

void HttpGameServices::Finish(const ScoreServiceAnswer& answer) {
    Job job = std::move(*_current);
    // Moving from an optional leaves it engaged, so without the reset StartNext would still see a
    // job in progress.
    _current.reset();
    try {
        if (job.answered) job.answered(answer);
    } catch (const std::exception& error) {
        // Put back because Fail answers only a current job; it then runs the job's `failed`
        // function.
        _current = std::move(job);
        Fail(error.what());
        return;
    }
    StartNext();
}

void HttpGameServices::Fail(const std::string& why) {
    // With no current job there is nobody to answer.
    if (!_current) return;
    Job job = std::move(*_current);
    _current.reset();
    try {
        log::Error("a call to the score service failed: {}", why);
        // The client's own sign-in sets no `failed` function, hence the test.
        if (job.failed) job.failed({false, "score service client error: " + why});
    } catch (...) {
    }
    // Reached even if reporting the failure threw, so one bad job does not hold up those behind
    // it.
    StartNext();
}

}  // namespace blocks::platform
