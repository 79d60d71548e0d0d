/*
 * Turns HTTP requests into calls on a ScoreStore and its answers into JSON. A request first passes
 * the pre-routing hook, which notes the start time and refuses unknown boards; a wrapped handler
 * then checks the token, the body and the ranges before it calls the store. Checks fail by
 * throwing a Refusal, which the wrapper turns into a status and an error body. The access log line
 * comes last and reads the start time left on the same thread. ScoreService owns the server and
 * the routes, and needs Bind before Run.
 */
#include "server/ScoreService.h"

#include "data/json/Json.h"
#include "server/Crypto.h"
#include "server/Spans.h"
#include "server/StructuredLog.h"

#include <httplib.h>
#include <sys/socket.h>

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
    // Sent to the client word for word in the error body.
    std::string reason;
};

constexpr int kPageDefault = 20;
// The refusal text in ReadPage spells this number out, so the two change together.
constexpr int kPageMax = 100;

// Wall-clock time, not steady time: token expiries and period keys must mean the same after a
// restart.
std::int64_t SystemMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The body set here is also what keeps the error handler in Install from writing its own over it.
void Answer(httplib::Response& response, int status, const Json& body) {
    response.status = status;
    response.set_content(json::Dump(body), "application/json");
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
        default: return "request refused";
    }
}

// The empty check must stay, because all_of is true for an empty range. "ab-1.x:2" passes; "a b"
// and "a/b" do not.
bool PlainId(std::string_view text, size_t maxSize) {
    if (text.empty() || text.size() > maxSize) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.' || c == ':';
    });
}

// Refuses the space (0x20) and DEL (0x7F). Bytes from 0x80 up fail whether char is signed
// (negative) or unsigned (too large). Empty text passes, so the caller checks the length.
bool PrintableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

// Bounds the size and the nesting while parsing, so handlers get an object or the request ends
// with 400.
Json ParseObject(const std::string& body, size_t maxBytes) {
    Json document;
    try {
        document = json::ParseUntrusted(body, {.maxBytes = maxBytes, .maxDepth = 4});
    } catch (const json::JsonError& error) {
        throw Refusal{400, error.what()};
    }
    if (!document.is_object()) throw Refusal{400, "the body must be a JSON object"};
    return document;
}

// The reference points into `object`, so the parsed body must stay alive as long as the string is
// used.
const std::string& StringMember(const Json& object, const char* name) {
    auto member = object.find(name);
    if (member == object.end() || !member->is_string())
        throw Refusal{400, std::string("\"") + name + "\" must be a string"};
    return member->get_ref<const std::string&>();
}

// A number written as 5.0 is stored as a float and refused with 400, even though its value is
// whole.
std::int64_t IntegerMember(const Json& object, const char* name) {
    auto member = object.find(name);
    if (member == object.end() || !(member->is_number_integer() || member->is_number_unsigned()))
        throw Refusal{400, std::string("\"") + name + "\" must be an integer"};
    // The parser keeps large positive numbers as unsigned. 9223372036854775808 is one above
    // INT64_MAX and would turn negative in the conversion below, so it is refused first.
    if (member->is_number_unsigned() && member->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        throw Refusal{422, std::string("\"") + name + "\" is out of range"};
    return member->get<std::int64_t>();
}

// An optional whole-number query parameter.
std::int64_t QueryNumber(const httplib::Request& request, const char* name, std::int64_t fallback) {
    // Only an absent parameter gets the fallback; one that is present but empty is refused below.
    if (!request.has_param(name)) return fallback;
    auto text = request.get_param_value(name);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12x" stops at the x and is refused, as is a number too
    // large for 64 bits.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        throw Refusal{400, std::string(name) + " must be a whole number"};
    return value;
}

// Shared by the page's entries and the caller's own entry, so both have the same short keys on the
// wire.
Json EntryJson(const RankedEntry& entry) {
    return Json{{"i", entry.playerId}, {"n", entry.name}, {"s", entry.score}, {"r", entry.rank}};
}

// The request's start, for the access log line written after the answer on the same thread.
thread_local std::chrono::steady_clock::time_point requestStart{};

}  // namespace

// Holds the handlers and what they need. The handlers registered by Install capture `this`, so the
// object must stay in place while the server runs.
class ScoreService::Routes {
public:
    Routes(ScoreStore& store, SessionTokens tokens, NameRules names, ServiceOptions options)
        : _store(store),
          _tokens(std::move(tokens)),
          _names(std::move(names)),
          _options(std::move(options)),
          _boards(_options.boards.begin(), _options.boards.end()) {
        // Fills in the clock once, so later calls need no check for an empty function, and tests
        // can pass their own time.
        if (!_options.nowMicros) _options.nowMicros = SystemMicros;
    }

    void Install(httplib::Server& http) {
        http.set_payload_max_length(_options.maxBodyBytes);
        // Runs before a route is chosen, so requests that match no route are timed too.
        http.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
            requestStart = std::chrono::steady_clock::now();
            return RefuseUnknownBoard(request, response);
        });
        // Replaces only empty bodies, so a reason already written by a handler survives and a bare
        // status from the library still gets a JSON body.
        http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
            if (response.body.empty())
                Answer(response, response.status, ErrorBody(ReasonOf(response.status)));
        });
        http.set_logger([](const httplib::Request& request, const httplib::Response& response) {
            LogAccess(request, response);
        });

        http.Get("/healthz", Handler(&Routes::Health));
        http.Post("/v1/players", Handler(&Routes::RegisterDevice));
        http.Put("/v1/players/me/name", Handler(&Routes::UpdateName));
        // Routes exist only for the configured boards, two for each: reporting a score and reading
        // a page.
        for (const auto& board : _options.boards) {
            auto path = "/v1/leaderboards/" + EscapeForPattern(board);
            http.Post(path + "/scores", Handler(&Routes::ReportScore));
            http.Get(path, Handler(&Routes::ReadPage));
        }
    }

private:
    using Call = void (Routes::*)(const httplib::Request&, httplib::Response&);

    // Wraps a member function so that no failure derived from std::exception, and no Refusal,
    // leaves the handler. StoreError is a std::exception too, so its catch must come before the
    // general one or it would answer 500 instead of 503.
    httplib::Server::Handler Handler(Call call) {
        return [this, call](const httplib::Request& request, httplib::Response& response) {
            try {
                (this->*call)(request, response);
            } catch (const Refusal& refusal) {
                // Request windows last one minute, so after 60 seconds the player is in a later
                // window whatever the second of the refusal.
                if (refusal.status == 429) response.set_header("Retry-After", "60");
                Answer(response, refusal.status, ErrorBody(refusal.reason));
            } catch (const StoreError& error) {
                // The store's message goes to the log; the client gets a fixed text.
                LogEvent("error", "store_failed", {{"reason", error.what()}});
                Answer(response, 503, ErrorBody("the store is unavailable"));
            } catch (const std::exception& error) {
                LogEvent("error", "request_failed", {{"reason", error.what()}});
                Answer(response, 500, ErrorBody("internal error"));
            }
        };
    }

    // Board ids are plain ids, so only the dot needs escaping to match itself.
    static std::string EscapeForPattern(const std::string& id) {
        // "a.b" becomes "a\.b". Left bare, the dot would also match another board called "axb" and
        // send its requests to the wrong pattern.
        std::string pattern;
        for (char c : id) {
            if (c == '.') pattern += '\\';
            pattern += c;
        }
        return pattern;
    }

    // Answers before routing and before the token check, so an unknown board gives its own 404
    // even without a token. Paths outside the prefix go on untouched.
    httplib::Server::HandlerResponse RefuseUnknownBoard(const httplib::Request& request, httplib::Response& response) {
        static constexpr std::string_view kPrefix = "/v1/leaderboards/";
        std::string_view path(request.path);
        if (!path.starts_with(kPrefix)) return httplib::Server::HandlerResponse::Unhandled;
        auto rest = path.substr(kPrefix.size());
        // "/v1/leaderboards/main/scores" gives "main". Without a further slash, find returns npos
        // and the whole rest is the board.
        auto board = rest.substr(0, rest.find('/'));
        if (_boards.count(std::string(board))) return httplib::Server::HandlerResponse::Unhandled;
        Answer(response, 404, ErrorBody("unknown leaderboard"));
        return httplib::Server::HandlerResponse::Handled;
    }

    // Call it only from leaderboard routes: their paths carry the prefix, and substr throws on a
    // path shorter than that.
    static std::string BoardOf(const httplib::Request& request) {
        static constexpr std::string_view kPrefix = "/v1/leaderboards/";
        auto rest = std::string_view(request.path).substr(kPrefix.size());
        return std::string(rest.substr(0, rest.find('/')));
    }

    std::int64_t NowSeconds() const { return _options.nowMicros() / 1'000'000; }

    // The player the bearer token names; refuses missing, forged and expired tokens and floods.
    std::string Caller(const httplib::Request& request) {
        static constexpr std::string_view kScheme = "Bearer ";
        auto header = request.get_header_value("Authorization");
        // A missing header reads as an empty string and is refused here as well.
        if (!std::string_view(header).starts_with(kScheme)) throw Refusal{401, "a bearer token is required"};
        auto player = _tokens.Verify(std::string_view(header).substr(kScheme.size()), NowSeconds());
        if (!player) throw Refusal{401, "the token is invalid or expired"};
        // Counting follows verification, so a bad token uses up nobody's allowance. Each call
        // counts once, so a handler calls Caller once. With a limit of 120, the 120th request in a
        // minute passes and the 121st is refused. A limit of 0 skips the store call.
        if (_options.requestsPerMinute > 0 &&
            _store.CountRequest(*player, NowSeconds() / 60) > _options.requestsPerMinute)
            throw Refusal{429, "too many requests; try again in a minute"};
        return *player;
    }

    void Health(const httplib::Request&, httplib::Response& response) {
        if (_store.Healthy())
            Answer(response, 200, Json{{"status", "ok"}});
        else
            Answer(response, 503, Json{{"status", "store unavailable"}});
    }

    // Serves both the first sign-up and later sign-ins: the same device and secret get the same
    // player and a fresh token, with 201 the first time and 200 afterwards.
    void RegisterDevice(const httplib::Request& request, httplib::Response& response) {
        auto body = ParseObject(request.body, _options.maxBodyBytes);
        const auto& device = StringMember(body, "device");
        const auto& secret = StringMember(body, "secret");
        if (!PlainId(device, 128)) throw Refusal{422, "device must be 1 to 128 letters, digits or . _ - :"};
        if (secret.size() < 16 || secret.size() > 256 || !PrintableAscii(secret))
            throw Refusal{422, "secret must be 16 to 256 printable characters"};
        auto digest = Sha256Hex(secret);
        // The random id is used only if the device is new; otherwise the stored account comes back
        // and the id is dropped.
        auto account = _store.Register(device, digest, RandomHex(16));
        // A new account holds the digest just computed and passes. For a known device this is the
        // proof of ownership, so it must come before the token is issued.
        if (!SameSecret(account.secretDigest, digest)) throw Refusal{403, "this device is registered with another secret"};
        Answer(response, account.created ? 201 : 200,
               Json{{"playerId", account.playerId}, {"token", _tokens.Issue(account.playerId, NowSeconds())}});
    }

    // The caller is checked before the body is parsed, so malformed bodies count toward the
    // request limit too.
    void UpdateName(const httplib::Request& request, httplib::Response& response) {
        auto player = Caller(request);
        auto body = ParseObject(request.body, _options.maxBodyBytes);
        const auto& name = StringMember(body, "userName");
        if (auto refusal = _names.Refusal(name)) throw Refusal{422, *refusal};
        // A token can be valid while the store has no such player; 401 tells the client to
        // register again.
        if (!_store.SetName(player, name)) throw Refusal{401, "unknown player"};
        Answer(response, 200, Json{{"userName", name}});
    }

    void ReportScore(const httplib::Request& request, httplib::Response& response) {
        auto player = Caller(request);
        auto body = ParseObject(request.body, _options.maxBodyBytes);
        auto score = IntegerMember(body, "score");
        if (score < 0 || score > _options.maxScore)
            throw Refusal{422, "score must be between 0 and " + std::to_string(_options.maxScore)};
        // One clock reading serves both the period keys and the reached time, so a report at
        // midnight cannot be filed under one day with a time from another.
        auto now = _options.nowMicros();
        // The standing is for the first key, all time, so "best" may be higher than the score just
        // sent.
        auto standing = _store.Report(BoardOf(request), PeriodsAt(now), player, score, now);
        Answer(response, 200, Json{{"best", standing.best}, {"rank", standing.rank}});
    }

    void ReadPage(const httplib::Request& request, httplib::Response& response) {
        auto player = Caller(request);
        auto span = SpanFromName(request.has_param("span") ? request.get_param_value("span") : "all");
        if (!span) throw Refusal{422, "span must be all, week or day"};
        auto from = QueryNumber(request, "from", 1);
        auto count = QueryNumber(request, "count", kPageDefault);
        if (from < 1 || from > INT32_MAX) throw Refusal{422, "from must be a rank from 1"};
        if (count < 1 || count > kPageMax) throw Refusal{422, "count must be between 1 and 100"};
        // The checks above keep `count` within 1 to 100, so narrowing it to int loses nothing.
        auto page = _store.Page(BoardOf(request), PeriodOf(*span, _options.nowMicros()), player, from,
                                static_cast<int>(count));
        Json entries = Json::array();
        for (const auto& entry : page.entries) entries.push_back(EntryJson(entry));
        // "self" is null when the caller has no score in this period, and is given even when their
        // rank lies outside the page.
        Answer(response, 200,
               Json{{"entries", std::move(entries)},
                    {"self", page.self ? EntryJson(*page.self) : Json(nullptr)},
                    {"more", page.more}});
    }

    static void LogAccess(const httplib::Request& request, const httplib::Response& response) {
        Json fields{{"method", request.method},
                    {"path", request.path.substr(0, 120)},
                    {"status", response.status}};
        // A zero start means no request was timed on this thread, so "ms" is left out.
        if (requestStart.time_since_epoch().count() != 0) {
            fields["ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStart)
                               .count();
            // Cleared so that a later answer on this thread that skipped the pre-routing hook does
            // not report an old start.
            requestStart = {};
        }
        // Refusals with a 4xx status are logged as "info"; only 5xx answers count as errors.
        LogEvent(response.status >= 500 ? "error" : "info", "request", std::move(fields));
    }

    // Not owned; the store must outlive the service.
    ScoreStore& _store;
    SessionTokens _tokens;
    NameRules _names;
    // Must stay declared before _boards, which the constructor fills from this member after the
    // options have moved in.
    ServiceOptions _options;
    std::set<std::string> _boards;
};

// The options are copied into Routes, not moved, because the thread count is still read below.
ScoreService::ScoreService(ScoreStore& store, SessionTokens tokens, NameRules names, ServiceOptions options)
    : _http(std::make_unique<httplib::Server>()),
      _routes(std::make_unique<Routes>(store, std::move(tokens), std::move(names), options)) {
    auto threads = std::max(1, options.threads);
    // The server takes ownership of the pool it gets from this function.
    _http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // Without these a keep-alive client waits on delayed ACKs and reconnects every five calls.
    _http->set_tcp_nodelay(true);
    _http->set_keep_alive_max_count(1000);
    // Setting this callback replaces the library's default one, so the defaults are applied by
    // hand. The socket is kept for Bind, which needs it to raise the backlog.
    _http->set_socket_options([this](int socket) {
        httplib::default_socket_options(socket);
        _listeningSocket = socket;
    });
    _routes->Install(*_http);
}

// Defined here, where Routes and httplib::Server are complete types, as unique_ptr needs to delete
// them.
ScoreService::~ScoreService() = default;

int ScoreService::Bind(const std::string& host, int port) {
    int bound = port == 0 ? _http->bind_to_any_port(host) : (_http->bind_to_port(host, port) ? port : -1);
    // The library listens with a backlog of five: a burst of new players would be dropped.
    if (bound > 0 && _listeningSocket >= 0) ::listen(_listeningSocket, SOMAXCONN);
    return bound;
}

// Blocks the calling thread, so Stop has to come from another one.
void ScoreService::Run() { _http->listen_after_bind(); }

void ScoreService::Stop() { _http->stop(); }

}  // namespace blocks::server
