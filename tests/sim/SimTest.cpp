// Runs the real binary: `blocks sim` with small game counts.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/json/Json.h"

namespace {

// The exit code stays -1 when the command could not be started or was ended by a signal, so it
// never looks like a normal exit.
struct Outcome {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Stored settings of the runs go to a folder of their own, never the user's.
const std::filesystem::path& DataDir() {
    // The folder is made on first use and the same path is returned from then on. The process id
    // in its name keeps test processes running at the same time apart.
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("blocks_sim_data_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// Runs the program through the shell and waits for it to end. The arguments are pasted in
// unquoted, so the shell splits them at spaces and a path containing one would break the command.
Outcome RunSim(const std::string& arguments, const std::filesystem::path& dataDir = DataDir()) {
    // Standard error is joined to standard output, so logging is switched off; a log line would
    // otherwise mix with the JSON the tests parse.
    const std::string command = std::string(BLOCKS_BINARY) + " sim --assets " + BLOCKS_ASSETS_DIR + " --data-dir " +
                                dataDir.string() + " --log-level off " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    std::array<char, 4096> buffer{};
    size_t read = 0;
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) outcome.output.append(buffer.data(), read);
    // The result of pclose is a wait status, not an exit code, so it has to be unpacked; only a
    // normal exit has a code.
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// Reads a file with one JSON value per line. A file that cannot be opened gives no lines, which is
// why the caller checks for an empty result.
std::vector<blocks::json::Json> ReadLines(const std::filesystem::path& path) {
    std::vector<blocks::json::Json> lines;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) lines.push_back(blocks::json::ParseUntrusted(line));
    return lines;
}

class SimTest : public ::testing::Test {
protected:
    std::filesystem::path trace = std::filesystem::temp_directory_path() /
                                  ("blocks_sim_trace_" + std::to_string(::getpid()) + ".jsonl");
    // The trace has the same name for all tests in the process, so it is removed after each one.
    // Removing a file that was never written is no error.
    void TearDown() override { std::filesystem::remove(trace); }
    // The data folder is shared by the tests and goes only after the last of them.
    static void TearDownTestSuite() { std::filesystem::remove_all(DataDir()); }
};

TEST_F(SimTest, JsonReportIsRepeatableWithASeed) {
    Outcome first = RunSim("--mode border --games 5 --seed 9 --json");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    auto report = blocks::json::ParseUntrusted(first.output);
    EXPECT_EQ(report["games"], 5);
    EXPECT_EQ(report["mode"], "border");
    EXPECT_GT(report["moves"].get<int>(), 5);
    EXPECT_GE(report["bestScore"].get<double>(), report["medianScore"].get<double>());
    // Deal times in thread CPU time, each percentile at most the next.
    double previous = 0;
    for (const char* figure : {"p50DealMicros", "p99DealMicros", "p999DealMicros", "worstDealMicros"}) {
        ASSERT_TRUE(report.contains(figure)) << figure;
        EXPECT_GE(report[figure].get<double>(), previous) << figure;
        previous = report[figure].get<double>();
    }
    // By now this holds the worst time, so a report in which all times were zero would fail.
    EXPECT_GT(previous, 0);
    Outcome second = RunSim("--mode border --games 5 --seed 9 --json");
    auto again = blocks::json::ParseUntrusted(second.output);
    // Only the score and the moves are compared: they follow from the seed, while the deal times
    // are measured and differ from run to run.
    EXPECT_EQ(again["meanScore"], report["meanScore"]);
    EXPECT_EQ(again["moves"], report["moves"]);
}

TEST_F(SimTest, TextReportNamesEveryFigure) {
    Outcome outcome = RunSim("--mode faster --games 2 --seed 3");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    // The first entry includes its value because the game count is an argument; the others are
    // labels only, as their values are not known here.
    for (const char* figure : {"games: 2", "moves: ", "mean score: ", "median score: ", "best score: ",
                               "moves per game: ", "deals per second: ", "mean deal time: ", "deal time p50: ",
                               "deal time p99: ", "deal time p99.9: ", "worst deal time: "}) {
        EXPECT_NE(outcome.output.find(figure), std::string::npos) << figure << "\n" << outcome.output;
    }
}

TEST_F(SimTest, TraceFollowsEachGameFromStartToEnd) {
    Outcome outcome = RunSim("--mode classic --games 3 --seed 4 --json --trace " + trace.string());
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    auto report = blocks::json::ParseUntrusted(outcome.output);
    auto events = ReadLines(trace);
    ASSERT_FALSE(events.empty());

    // The trace is replayed into these totals, which are compared with the report at the end, so
    // both must tell the same story.
    int games = 0, places = 0, bestScore = 0;
    int lastScore = 0;
    for (const auto& event : events) {
        const std::string name = event["event"];
        if (name == "start") {
            ++games;
            EXPECT_EQ(event["shape"], "FULL");
            EXPECT_EQ(event["thresholds"], blocks::json::Json::parse("[100,150,180]"));
            // Scores may only grow within a game, so the running value goes back to zero when the
            // next one starts.
            lastScore = 0;
        } else if (name == "deal") {
            EXPECT_EQ(event["pieces"].size(), 3u);
            EXPECT_EQ(event["board"].size(), 8u);
        } else if (name == "place") {
            ++places;
            // A placement may leave the score equal but never lower it; a clear further down must
            // raise it.
            EXPECT_GE(event["score"].get<int>(), lastScore);
            lastScore = event["score"];
        } else if (name == "clear") {
            EXPECT_EQ(event["rows"].size(), 8u);
            EXPECT_TRUE(event["rings"].empty()) << "a line board has no ring flags";
            EXPECT_GT(event["score"].get<int>(), lastScore) << "the placement's cells are counted before the clear";
            lastScore = event["score"];
        } else {
            // Any other event name stops the test, so a new kind of event has to be added to this
            // chain.
            ASSERT_EQ(name, "end");
            EXPECT_EQ(event["reason"], "OutOfMove");
            EXPECT_GE(event["score"].get<int>(), lastScore);
            // Taken from the end events only, since these carry the final score of a game.
            bestScore = std::max(bestScore, event["score"].get<int>());
        }
    }
    EXPECT_EQ(games, 3);
    EXPECT_EQ(events.front()["event"], "start");
    EXPECT_EQ(events.back()["event"], "end");
    // A place event is written for each move, so their number must match the moves of all three
    // games together.
    EXPECT_EQ(places, report["moves"]);
    EXPECT_EQ(bestScore, report["bestScore"]);
}

TEST_F(SimTest, RemoteModesReplaceTheShippedOnes) {
    // A folder of its own: the activated remote values are kept for later runs.
    const auto dataDir = DataDir() / "remote";
    // This is below the shared data folder, so the suite's clean-up removes it as well.
    std::filesystem::create_directories(dataDir);
    const auto remote = dataDir / "remote.json";
    // The value of the key is itself JSON held in a string, hence the escaped quotes: the outer
    // file is parsed first and the mode list after it.
    std::ofstream(remote) << R"({"Blocks_MasterMode":"[{\"id\":\"rings\",\"Shape\":\"QUAD\"}]"})";
    // Passing the folder explicitly keeps the remote modes out of the default data folder the
    // other tests run with.
    Outcome outcome = RunSim("--mode rings --games 2 --seed 1 --json --remote-config " + remote.string(), dataDir);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_EQ(blocks::json::ParseUntrusted(outcome.output)["mode"], "rings");
}

TEST_F(SimTest, BadArgumentsExitWithTwoAndOneLine) {
    // One case each for an unknown mode, a negative count and a trace file in a folder that does
    // not exist.
    for (const std::string& arguments : {std::string("--mode nosuchmode --games 1"), std::string("--games -1"),
                                         std::string("--games 1 --trace /nonexistent-folder/trace.jsonl")}) {
        Outcome outcome = RunSim(arguments);
        EXPECT_EQ(outcome.exitCode, 2) << arguments;
        // Both output streams are captured, so exactly one line break means one message and
        // neither a usage text nor a report beside it.
        EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 1) << outcome.output;
    }
}

}  // namespace
