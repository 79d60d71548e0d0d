/*
 * Answers each HTTP request by matching method and path to a handler, which checks the caller and
 * input and then asks the store or the game routes. Handlers refuse by throwing, and Run turns
 * what they throw into a status and a JSON error, so a handler past its checks can assume good
 * input. Handle wraps this with the cross-origin step, the request count and the access log.
 * Server workers share one Routes object, whose clock and limits come from its own copy of the
 * options. The server is built after the routes and calls back into them.
 */
#include "server/ScoreService.h"

#include "server/CrossOrigin.h"

#include "data/json/Json.h"
#include "server/Crypto.h"
#include "server/HttpServer.h"
#include "server/RegistrationLimits.h"
#include "server/ServiceMetrics.h"
#include "server/Spans.h"
#include "server/StructuredLog.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <set>

namespace blocks::server {
namespace {

using Json = nlohmann::json;

// A request refused with a status and a reason the client may read.
struct Refusal {
    int status;
    std::string reason;
    // The default covers the one-minute window Caller counts in; RegisterDevice passes the wait it
    // computed instead.
    int retryAfterSeconds = 60;  // for 429
};

constexpr int kPageDefault = 20;
constexpr int kPageMax = 100;

std::int64_t SystemMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Answer(HttpResponse& response, int status, const Json& body) {
    response.status = status;
    response.body = json::Dump(body);
}

Json ErrorBody(const std::string& reason) { return Json{{"error", reason}}; }

// Reasons for the answers the HTTP layer gives before any handler runs.
std::string ReasonOf(int status) {
    switch (status) {
        case 400: return "malformed request";
        case 404: return "no such resource";
        case 405: return "method not allowed";
        case 413: return "request body too large";
        case 414: return "request address too long";
        case 429: return "too many connections from this address";
        case 500: return "internal error";
        case 503: return "too many connections";
        default: return "request refused";
    }
}

// Spelled-out ranges keep the check independent of the locale and refuse every byte outside ASCII.
// The size is in bytes.
bool PlainId(std::string_view text, size_t maxSize) {
    if (text.empty() || text.size() > maxSize) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.' || c == ':';
    });
}

// A space (0x20) is refused too, and so are bytes from 0x80 up, whether char is signed or not.
// Empty text passes, so the caller checks the length.
bool PrintableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

Json ParseObject(const std::string& body, size_t maxBytes) {
    Json document;
    try {
        document = json::ParseUntrusted(body, {.maxBytes = maxBytes, .maxDepth = 4});
    } catch (const json::JsonError& error) {
        // The parser's own message becomes the client's reason, with 400 in place of the 500 that
        // Run would give another exception.
        throw Refusal{400, error.what()};
    }
    // A bare number or an array is valid JSON and gets this far; the handlers look up members by
    // name and need an object.
    if (!document.is_object()) throw Refusal{400, "the body must be a JSON object"};
    return document;
}

// The reference points into `object`, so the parsed document must stay alive and unchanged while
// the string is in use; the handlers keep it in a local named body.
const std::string& StringMember(const Json& object, const char* name) {
    auto member = object.find(name);
    if (member == object.end() || !member->is_string())
        throw Refusal{400, std::string("\"") + name + "\" must be a string"};
    return member->get_ref<const std::string&>();
}

// A missing member or a wrong type is 400, a whole number too large for the result is 422. 5.0 is
// parsed as a floating-point number and is refused as not an integer.
std::int64_t IntegerMember(const Json& object, const char* name) {
    auto member = object.find(name);
    if (member == object.end() || !(member->is_number_integer() || member->is_number_unsigned()))
        throw Refusal{400, std::string("\"") + name + "\" must be an integer"};
    // The parser holds large positive numbers as unsigned. Without this check 9223372036854775808,
    // one above INT64_MAX, would convert to a negative value.
    if (member->is_number_unsigned() && member->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        throw Refusal{422, std::string("\"") + name + "\" is out of range"};
    return member->get<std::int64_t>();
}

// An optional whole-number query parameter.
std::int64_t QueryNumber(const HttpRequest& request, const char* name, std::int64_t fallback) {
    const auto* given = request.Param(name);
    if (!given) return fallback;
    const auto& text = *given;
    std::int64_t value = 0;
    // from_chars stops at the first character it can't use, so "12x" yields 12 with `end` at the
    // x; comparing `end` with the end of the text refuses it. Overflow shows up in `error`. "-5"
    // is accepted here, leaving the range to the caller.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        throw Refusal{400, std::string(name) + " must be a whole number"};
    return value;
}

bool KnownMethod(std::string_view method) {
    for (std::string_view known : {"GET", "HEAD", "POST", "PUT", "DELETE", "OPTIONS", "PATCH"})
        if (method == known) return true;
    return false;
}

constexpr std::string_view kBoardsPrefix = "/v1/leaderboards/";
constexpr std::string_view kGamesPrefix = "/v1/games/";
constexpr size_t kMaxGameIdSize = 128;

}  // namespace

class ScoreService::Routes {
public:
    // The later initializers read _options, not `options`, which has been moved from by then. This
    // relies on _options being declared ahead of _boards, _registrations and _crossOrigin, since
    // members are built in declaration order.
    Routes(ScoreStore& store, SessionTokens tokens, NameRules names, ServiceOptions options)
        : _store(store),
          _tokens(std::move(tokens)),
          _names(std::move(names)),
          _options(std::move(options)),
          _boards(_options.boards.begin(), _options.boards.end()),
          _registrations(_options.registrationsPerAddressPerMinute, _options.registrationsPerSecond),
          _crossOrigin(_options.allowedOrigins) {
        // Calling an empty std::function throws, so the default is filled in once here and the
        // handlers call the clock without checking.
        if (!_options.nowMicros) _options.nowMicros = SystemMicros;
    }

    // Set after construction because the server that does the counting is built later than the
    // routes; until then the metrics show 0 connections.
    void CountConnectionsWith(std::function<size_t()> openConnections) { _openConnections = std::move(openConnections); }

    HttpResponse Handle(const HttpRequest& request) {
        // The steady clock keeps the measured time right when the system clock is adjusted.
        auto start = std::chrono::steady_clock::now();
        HttpResponse response;
        Route route = Route::Other;
        // A browser sends its preflight without the bearer token, so it has to be answered before
        // any handler asks for one. It is counted under Route::Other.
        if (auto preflight = _crossOrigin.Preflight(request)) {
            response = std::move(*preflight);
        } else {
            route = Dispatch(request, response);
            // Runs after Dispatch whatever the outcome, so refusals and errors pass through it as
            // well as successes.
            _crossOrigin.Allow(request, response);
        }
        auto took = std::chrono::steady_clock::now() - start;
        _metrics.CountRequest(route, response.status, took);
        LogAccess(request, response, took);
        return response;
    }

    // The answer to a request the connection layer refused before any route.
    HttpResponse Refuse(int status) {
        // There is no request to describe here, so the count gets a zero duration and no access
        // line is written.
        HttpResponse response;
        Answer(response, status, ErrorBody(ReasonOf(status)));
        _metrics.CountRequest(Route::Other, status, {});
        return response;
    }

private:
    using Call = void (Routes::*)(const HttpRequest&, HttpResponse&);

    // The returns use the comma operator: the answer is filled in first, then the route is yielded
    // for the metrics. A route names the handler that ran even when it refused. A known path with
    // a method it doesn't take falls through to the same 404 as an unknown path.
    Route Dispatch(const HttpRequest& request, HttpResponse& response) {
        if (!KnownMethod(request.method)) return Answer(response, 400, ErrorBody(ReasonOf(400))), Route::Other;
        bool read = request.method == "GET" || request.method == "HEAD";
        std::string_view path(request.path);
        if (path.starts_with(kBoardsPrefix)) {
            auto rest = path.substr(kBoardsPrefix.size());
            auto slash = rest.find('/');
            // For "classic/scores" the slash is at 7 and the name is "classic"; with no slash,
            // substr takes the whole rest. Checking against the configured boards here keeps other
            // names from reaching the store, and comes before the token is looked at.
            if (!_boards.count(std::string(rest.substr(0, slash))))
                return Answer(response, 404, ErrorBody("unknown leaderboard")), Route::Other;
            if (slash == std::string_view::npos && read) return Run(&Routes::ReadPage, request, response), Route::Page;
            // With no slash the start becomes rest.size(), which gives an empty string that can't
            // match. Passing npos to substr would throw, and this code runs outside Run's try
            // block.
            if (rest.substr(slash == std::string_view::npos ? rest.size() : slash) == "/scores" &&
                request.method == "POST")
                return Run(&Routes::ReportScore, request, response), Route::Report;
        } else if (path == "/v1/daily" && read) {
            return Run(&Routes::ReadDaily, request, response), Route::Daily;
        } else if (path == "/v1/games" && request.method == "POST") {
            return Run(&Routes::IssueGame, request, response), Route::IssueGame;
        } else if (path.starts_with(kGamesPrefix) && request.method == "POST") {
            auto gameId = path.substr(kGamesPrefix.size());
            // The id must be a single non-empty path segment of at most 128 bytes; anything else
            // ends in the 404 below, so SettleGame can take the rest of the path as it is.
            if (!gameId.empty() && gameId.size() <= kMaxGameIdSize && gameId.find('/') == std::string_view::npos)
                return Run(&Routes::SettleGame, request, response), Route::SettleGame;
        } else if (path == "/healthz" && read) {
            return Run(&Routes::Health, request, response), Route::Health;
        } else if (path == "/v1/players" && request.method == "POST") {
            return Run(&Routes::RegisterDevice, request, response), Route::Register;
        } else if (path == "/v1/players/me/name" && request.method == "PUT") {
            return Run(&Routes::UpdateName, request, response), Route::Name;
        } else if (path == "/metrics" && read) {
            response.contentType = "text/plain; version=0.0.4";
            response.body = _metrics.Text(_openConnections ? _openConnections() : 0, _store.Retries());
            return Route::Metrics;
        }
        Answer(response, 404, ErrorBody(ReasonOf(404)));
        return Route::Other;
    }

    // Catch clauses are tried in order, so the general one must stay last, or store failures could
    // miss their 503 and their own count. The text of unexpected errors goes to the log, while the
    // client gets a fixed sentence; a Refusal's reason is sent as written.
    void Run(Call call, const HttpRequest& request, HttpResponse& response) {
        try {
            (this->*call)(request, response);
        } catch (const Refusal& refusal) {
            if (refusal.status == 429) response.retryAfterSeconds = refusal.retryAfterSeconds;
            Answer(response, refusal.status, ErrorBody(refusal.reason));
        } catch (const StoreError& error) {
            _metrics.CountStoreError();
            LogEvent("error", "store_failed", {{"reason", error.what()}});
            Answer(response, 503, ErrorBody("the store is unavailable"));
        } catch (const std::exception& error) {
            LogEvent("error", "request_failed", {{"reason", error.what()}});
            Answer(response, 500, ErrorBody("internal error"));
        }
    }

    // Valid for paths that Dispatch has matched against the prefix; substr throws on one shorter
    // than that.
    static std::string BoardOf(const HttpRequest& request) {
        auto rest = std::string_view(request.path).substr(kBoardsPrefix.size());
        return std::string(rest.substr(0, rest.find('/')));
    }

    std::int64_t NowSeconds() const { return _options.nowMicros() / 1'000'000; }

    // The player the bearer token names; refuses missing, forged and expired tokens and floods.
    std::string Caller(const HttpRequest& request) {
        static constexpr std::string_view kScheme = "Bearer ";
        const auto* given = request.Header("authorization");
        std::string_view header = given ? std::string_view(*given) : std::string_view();
        if (!header.starts_with(kScheme)) throw Refusal{401, "a bearer token is required"};
        // Verification comes before the count, so a token that fails it uses up nobody's request
        // limit.
        auto player = _tokens.Verify(header.substr(kScheme.size()), NowSeconds());
        if (!player) throw Refusal{401, "the token is invalid or expired"};
        // Windows are whole minutes of the clock: seconds 120 to 179 all fall in window 2. With a
        // limit of 120, a count of 120 passes and 121 is refused. A limit of 0 skips the store
        // call altogether.
        if (_options.requestsPerMinute > 0 &&
            _store.CountRequest(*player, NowSeconds() / 60) > _options.requestsPerMinute)
            throw Refusal{429, "too many requests; try again in a minute"};
        return *player;
    }

    void Health(const HttpRequest&, HttpResponse& response) {
        if (_store.Healthy())
            Answer(response, 200, Json{{"status", "ok"}});
        else
            Answer(response, 503, Json{{"status", "store unavailable"}});
    }

    // One route both creates an account and signs a known device in again: 201 for a new account,
    // 200 for an existing one. The token is issued after the secret has matched.
    void RegisterDevice(const HttpRequest& request, HttpResponse& response) {
        auto body = ParseObject(request.body, _options.maxBodyBytes);
        const auto& device = StringMember(body, "device");
        const auto& secret = StringMember(body, "secret");
        if (!PlainId(device, 128)) throw Refusal{422, "device must be 1 to 128 letters, digits or . _ - :"};
        if (secret.size() < 16 || secret.size() > 256 || !PrintableAscii(secret))
            throw Refusal{422, "secret must be 16 to 256 printable characters"};
        // Asked before the store is touched, when it isn't known yet whether the device is new, so
        // a returning device can be told to wait too. A nonzero result is the seconds sent back
        // with the 429.
        if (auto wait = _registrations.Wait(request.clientAddress, _options.nowMicros()))
            throw Refusal{429, "too many new players from here; try again later", wait};
        auto digest = Sha256Hex(secret);
        // The random id is a proposal for a new account; the answer and the token use
        // account.playerId, which for a known device is the id it already has.
        auto account = _store.Register(device, digest, RandomHex(16));
        // Counted as soon as the account exists, ahead of the secret check, and not at all for a
        // returning device.
        if (account.created) _registrations.Count(request.clientAddress, _options.nowMicros());
        if (!SameSecret(account.secretDigest, digest)) throw Refusal{403, "this device is registered with another secret"};
        Answer(response, account.created ? 201 : 200,
               Json{{"playerId", account.playerId}, {"token", _tokens.Issue(account.playerId, NowSeconds())}});
    }

    void UpdateName(const HttpRequest& request, HttpResponse& response) {
        auto player = Caller(request);
        auto body = ParseObject(request.body, _options.maxBodyBytes);
        const auto& name = StringMember(body, "userName");
        if (auto refusal = _names.Refusal(name)) throw Refusal{422, *refusal};
        // A token can verify while the store has no such player, because Verify is given just the
        // token and the time.
        if (!_store.SetName(player, name)) throw Refusal{401, "unknown player"};
        Answer(response, 200, Json{{"userName", name}});
    }

    // The caller is checked first, so a request without a valid token gets 401 even where games
    // are not served.
    void IssueGame(const HttpRequest& request, HttpResponse& response) {
        auto player = Caller(request);
        if (!_options.games) throw Refusal{404, "games are not served here"};
        auto answer = _options.games->Issue(player, ParseObject(request.body, _options.maxBodyBytes));
        Answer(response, answer.status, answer.body);
    }

    void ReadDaily(const HttpRequest& request, HttpResponse& response) {
        auto player = Caller(request);
        if (!_options.games) throw Refusal{404, "no daily challenge is played here"};
        auto answer = _options.games->Daily(player);
        Answer(response, answer.status, answer.body);
    }

    void SettleGame(const HttpRequest& request, HttpResponse& response) {
        auto player = Caller(request);
        if (!_options.games) throw Refusal{404, "games are not served here"};
        auto gameId = std::string(std::string_view(request.path).substr(kGamesPrefix.size()));
        auto answer = _options.games->Settle(player, gameId, ParseObject(request.body, _options.maxBodyBytes));
        Answer(response, answer.status, answer.body);
    }

    void ReportScore(const HttpRequest& request, HttpResponse& response) {
        // Refused before Caller, so with reports switched off a request neither needs a token nor
        // counts toward the player's limit.
        if (!_options.scoreReports) throw Refusal{403, "scores are reported as games: POST /v1/games"};
        auto player = Caller(request);
        auto body = ParseObject(request.body, _options.maxBodyBytes);
        auto score = IntegerMember(body, "score");
        // Both ends are allowed: 0 and maxScore itself are accepted scores.
        if (score < 0 || score > _options.maxScore)
            throw Refusal{422, "score must be between 0 and " + std::to_string(_options.maxScore)};
        // One clock reading serves both the periods and the time of the score. Two readings around
        // midnight could file a score under one day with a time from the next.
        auto now = _options.nowMicros();
        auto standing = _store.Report(BoardOf(request), PeriodsAt(now), player, score, now);
        Answer(response, 200, Json{{"best", standing.best}, {"rank", standing.rank}});
    }

    void ReadPage(const HttpRequest& request, HttpResponse& response) {
        auto player = Caller(request);
        const auto* spanName = request.Param("span");
        // A missing span means "all"; a span given but not recognised is refused rather than
        // replaced by the default.
        auto span = SpanFromName(spanName ? std::string_view(*spanName) : std::string_view("all"));
        if (!span) throw Refusal{422, "span must be all, week, day or yesterday"};
        auto from = QueryNumber(request, "from", 1);
        auto count = QueryNumber(request, "count", kPageDefault);
        // `from` is a rank and `count` a number of entries, so from=21 with the default count of
        // 20 asks for the page after the first. The cap on `count` also makes the cast to int
        // below lossless.
        if (from < 1 || from > INT32_MAX) throw Refusal{422, "from must be a rank from 1"};
        if (count < 1 || count > kPageMax) throw Refusal{422, "count must be between 1 and 100"};
        auto page = _store.Page(BoardOf(request), PeriodOf(*span, _options.nowMicros()), player, from,
                                static_cast<int>(count));
        Json entries = Json::array();
        for (const auto& entry : page.entries) entries.push_back(EntryJson(entry));
        Answer(response, 200,
               Json{{"entries", std::move(entries)},
                    {"self", page.self ? EntryJson(*page.self) : Json(nullptr)},
                    {"more", page.more}});
    }

    static void LogAccess(const HttpRequest& request, const HttpResponse& response,
                          std::chrono::steady_clock::duration took) {
        // Method and path come from the client, so they are cut to 16 and 120 bytes to keep a log
        // line short.
        Json fields{{"method", request.method.substr(0, 16)},
                    {"path", request.path.substr(0, 120)},
                    {"status", response.status},
                    {"ms", std::chrono::duration<double, std::milli>(took).count()}};
        // Refusals in the 400s are logged as "info". A failure caught in Run yields two lines: one
        // there with the reason, and this one with the status and time.
        LogEvent(response.status >= 500 ? "error" : "info", "request", std::move(fields));
    }

    // Held by reference: the store must outlive the service.
    ScoreStore& _store;
    SessionTokens _tokens;
    NameRules _names;
    ServiceOptions _options;
    std::set<std::string> _boards;
    RegistrationLimits _registrations;
    CrossOrigin _crossOrigin;
    ServiceMetrics _metrics;
    std::function<size_t()> _openConnections;
};

namespace {

ConnectionLimits LimitsOf(const ServiceOptions& options) {
    // The thread count and body size overwrite whatever `connections` holds for them. Zero or
    // negative threads become 1, since without a worker no request would run. ParseObject is given
    // the same body limit.
    auto limits = options.connections;
    limits.workers = std::max(1, options.threads);
    limits.request.maxBodyBytes = options.maxBodyBytes;
    return limits;
}

}  // namespace

// `options` is copied into the routes, not moved, because LimitsOf still reads it for the server.
// _routes is declared before _http, so it is built first and destroyed last, and the server's
// callbacks find it alive for as long as the server exists.
ScoreService::ScoreService(ScoreStore& store, SessionTokens tokens, NameRules names, ServiceOptions options)
    : _routes(std::make_unique<Routes>(store, std::move(tokens), std::move(names), options)),
      _http(std::make_unique<HttpServer>(
          LimitsOf(options), [this](const HttpRequest& request) { return _routes->Handle(request); },
          [this](int status) { return _routes->Refuse(status); })) {
    _routes->CountConnectionsWith([this] { return _http->OpenConnections(); });
}

// Defined here because unique_ptr needs the complete Routes type to delete it, and the header just
// declares that class.
ScoreService::~ScoreService() = default;

int ScoreService::Bind(const std::string& host, int port) { return _http->Bind(host, port); }

void ScoreService::Run() { _http->Run(); }

void ScoreService::Stop() { _http->Stop(); }

}  // namespace blocks::server
