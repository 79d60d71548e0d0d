// Many threads sharing one connection to a real redis-server: each caller gets the answers to
// its own commands, error answers in place, and when the connection breaks every caller still
// waiting gets a failure, never an answer meant for someone else.
#include "Processes.h"
#include "server/redis/PipelinedConnection.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace blocks::server::redis {
namespace {

using namespace std::chrono_literals;

constexpr int kCallers = 16;
constexpr int kExchangesEach = 200;

// An exchange of one to three commands whose answers say whose they are: ECHOs of a text
// naming the caller, and in some an unknown command whose answer is an error.
struct Exchange {
    std::vector<Arguments> commands;
    std::vector<std::string> echoes;  // "" where an error answer belongs

    Exchange(int caller, int index) {
        auto text = [&](int part) {
            return "caller " + std::to_string(caller) + " exchange " + std::to_string(index) + "." + std::to_string(part);
        };
        int parts = 1 + index % 3;
        for (int part = 0; part < parts; ++part) {
            if (parts > 1 && part == 1) {
                commands.push_back({"NO-SUCH-COMMAND", text(part)});
                echoes.push_back("");
            } else {
                commands.push_back({"ECHO", text(part)});
                echoes.push_back(text(part));
            }
        }
    }
    std::vector<const Arguments*> Pointers() const {
        std::vector<const Arguments*> pointers;
        for (const auto& command : commands) pointers.push_back(&command);
        return pointers;
    }
};

enum class Outcome { kOwnAnswers, kLost, kWrongAnswers, kNoAnswer };

// Only keeps a broken connection from hanging the run; no caller ever waits this long.
std::chrono::steady_clock::time_point HangGuard() {
    static const auto kBound = std::chrono::steady_clock::now() + 60s;
    return kBound;
}

Outcome Await(std::future<std::vector<Reply>>& answer, const Exchange& exchange) {
    if (answer.wait_until(HangGuard()) != std::future_status::ready) return Outcome::kNoAnswer;
    try {
        auto replies = answer.get();
        if (replies.size() != exchange.echoes.size()) return Outcome::kWrongAnswers;
        for (size_t i = 0; i < replies.size(); ++i) {
            bool expected = exchange.echoes[i].empty() ? IsError(replies[i].get()) && ErrorText(replies[i].get()).starts_with("ERR unknown command")
                                                       : Text(replies[i].get()) == exchange.echoes[i];
            if (!expected) return Outcome::kWrongAnswers;
        }
        return Outcome::kOwnAnswers;
    } catch (const ConnectionLost&) {
        return Outcome::kLost;
    }
}

// Every caller sends the first half of its exchanges, then, once `atHalfway` has run, the
// rest, and waits for each answer.
std::map<Outcome, int> Callers(PipelinedConnection& connection, const std::function<void()>& atHalfway = {}) {
    std::mutex mutex;
    std::map<Outcome, int> outcomes;
    std::atomic<int> halfway{0};
    std::atomic<bool> resumed{false};
    std::vector<std::thread> threads;
    for (int caller = 0; caller < kCallers; ++caller) {
        threads.emplace_back([&, caller] {
            std::vector<Exchange> exchanges;
            std::vector<std::future<std::vector<Reply>>> answers;
            for (int i = 0; i < kExchangesEach; ++i) {
                if (i == kExchangesEach / 2) {
                    ++halfway;
                    testing::WaitFor([&] { return resumed.load(); });
                }
                exchanges.emplace_back(caller, i);
                answers.push_back(connection.Send(exchanges.back().Pointers()));
            }
            for (int i = 0; i < kExchangesEach; ++i) {
                auto outcome = Await(answers[static_cast<size_t>(i)], exchanges[static_cast<size_t>(i)]);
                std::lock_guard lock(mutex);
                ++outcomes[outcome];
            }
        });
    }
    testing::WaitFor([&] { return halfway == kCallers; });
    if (atHalfway) atHalfway();
    resumed = true;
    for (auto& thread : threads) thread.join();
    return outcomes;
}

TEST(PipelinedConnectionTest, ConcurrentCallersEachGetTheirOwnAnswersErrorsIncluded) {
    testing::RedisServer redis;
    PipelinedConnection connection("127.0.0.1", redis.Port());

    auto outcomes = Callers(connection);

    EXPECT_EQ(outcomes[Outcome::kOwnAnswers], kCallers * kExchangesEach);
    EXPECT_FALSE(connection.Broken());
}

struct Scene {
    PipelinedConnection& connection;
    testing::RedisServer& redis;
    std::future<std::vector<Reply>> cutOff;  // an exchange whose first command alone is answered
};

// How a connection breaks while callers wait on it.
struct Loss {
    std::string name;
    std::function<void(Scene&)> beforeCallers, atHalfway;
    int ownAnswers;  // of all the callers' exchanges
};

void PrintTo(const Loss& loss, std::ostream* out) { *out << loss.name; }

class PipelinedConnectionLossTest : public ::testing::TestWithParam<Loss> {};

TEST_P(PipelinedConnectionLossTest, EveryWaitingCallerGetsAFailureNeverAnotherCallersAnswer) {
    testing::RedisServer redis;
    PipelinedConnection connection("127.0.0.1", redis.Port());
    Scene scene{connection, redis, {}};
    if (GetParam().beforeCallers) GetParam().beforeCallers(scene);

    auto outcomes = Callers(connection, [&] { GetParam().atHalfway(scene); });

    EXPECT_EQ(Await(scene.cutOff, Exchange(-1, 2)), Outcome::kLost);
    EXPECT_EQ(outcomes[Outcome::kOwnAnswers], GetParam().ownAnswers);
    EXPECT_EQ(outcomes[Outcome::kLost], kCallers * kExchangesEach - GetParam().ownAnswers);
    EXPECT_TRUE(connection.Broken());
    Exchange later(-2, 2);
    auto answer = connection.Send(later.Pointers());
    EXPECT_EQ(Await(answer, later), Outcome::kLost);
}

const Arguments kAnswered{"ECHO", "answered"}, kNeverAnswered{"ECHO", "never answered"};

// Between the callers' halves the node answers an exchange's first command and closes the
// connection: what was sent before is answered, nothing after.
void NodeClosesMidExchange(Scene& scene) {
    static const Arguments kQuit{"QUIT"};
    scene.cutOff = scene.connection.Send({&kAnswered, &kQuit, &kNeverAnswered});
}

// The node answers an exchange's first command and sticks in a script; every caller's
// commands queue behind it until the node dies.
void NodeSticksInAScript(Scene& scene) {
    RedisConnection control("127.0.0.1", scene.redis.Port());
    control.Command({"CONFIG", "SET", "busy-reply-threshold", "10"});
    static const Arguments kStuck{"EVAL", "while true do end", "0"};
    scene.cutOff = scene.connection.Send({&kAnswered, &kStuck, &kNeverAnswered});
    testing::WaitFor([&] { return ErrorText(control.Command({"PING"}).get()).starts_with("BUSY"); });
}
void NodeDies(Scene& scene) { ::kill(scene.redis.Pid(), SIGKILL); }

INSTANTIATE_TEST_SUITE_P(
    Losses, PipelinedConnectionLossTest,
    ::testing::Values(Loss{"NodeClosesMidExchange", {}, NodeClosesMidExchange, kCallers * kExchangesEach / 2},
                      Loss{"NodeDiesWhileCallersWait", NodeSticksInAScript, NodeDies, 0}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace blocks::server::redis
