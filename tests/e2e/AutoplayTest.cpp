// The real binary, headless, with the built-in player: whole games end, the best score and
// the total reach settings.db, and a saved game survives the process being killed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "data/json/Json.h"
#include "data/records/BlocksRecords.h"
#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/SqliteSettingsStore.h"

namespace {

namespace fs = std::filesystem;
using blocks::data::UserBlocks;

// Runs the game as a child process on a data folder of its own and judges it by what it leaves in
// the database. Run waits for a normal end, while RunAndKillWhen polls a condition and then kills
// the child. PeekBlocks is the read for a game still running, and StoredBlocks opens the same
// database through the game's own settings store once the process is gone.
class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep tests that run side by side out of each
        // other's folders.
        folder = fs::temp_directory_path() /
                 ("blocks_autoplay_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The fixed seed keeps the piece sequence the same between runs. Output is appended, so a test
    // that starts the game twice keeps both logs.
    std::string Command(const std::string& arguments) const {
        return std::string("'") + BLOCKS_BINARY + "' --data-dir '" + folder.string() + "' --seed 11 " + arguments +
               " >> '" + (folder / "out.log").string() + "' 2>&1";
    }
    int Run(const std::string& arguments) const {
        int status = std::system(Command(arguments).c_str());
        // -1 stands for a shell that did not exit normally, which no expected exit code can match.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Starts the game and kills it without warning as soon as `ready` holds.
    void RunAndKillWhen(const std::string& arguments, const std::function<bool()>& ready) const {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The shell's exec replaces it with the game, so the child's pid is the game's own and the
        // kill does not merely hit a shell around it. If the shell cannot be started, _exit leaves
        // without running the test program's cleanup in the child.
        if (child == 0) {
            ::execl("/bin/sh", "sh", "-c", ("exec " + Command(arguments)).c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        while (!ready()) {
            // With WNOHANG, 0 means the child is still running. Another value ends the wait, so a
            // game that stops early fails here instead of being polled on.
            ASSERT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the game ended before it was killed";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        // The game may still exit between the last check and the kill. Its status then shows a
        // normal exit, and the test must not pass as a kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";
    }

    // What the running game has stored, read without taking the file from it.
    std::optional<UserBlocks> PeekBlocks() const {
        sqlite3* handle = nullptr;
        // Stays empty if the file, the table or the row is not there yet, or the read fails, so a
        // polling caller simply tries again.
        std::optional<UserBlocks> blocks;
        auto path = folder / blocks::platform::SqliteDatabase::kFileName;
        if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(handle, "SELECT value FROM settings WHERE key = 'Blocks_UserBlocks'", -1, &statement,
                                   nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW) {
                // The text belongs to the statement, so it is parsed before the statement is
                // finalized.
                blocks = blocks::json::To<UserBlocks>(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            }
            sqlite3_finalize(statement);
        }
        // SQLite can hand out a handle even when opening fails, so it is closed on both paths.
        sqlite3_close(handle);
        return blocks;
    }

    std::optional<UserBlocks> StoredBlocks() const {
        blocks::platform::ManualWallClock clock;
        blocks::platform::SqliteSettingsStore store(blocks::platform::SqliteDatabase::Open(folder, clock));
        std::string text = store.Read("Blocks_UserBlocks");
        // Empty text counts as no record, which keeps it away from the JSON parser.
        if (text.empty()) return std::nullopt;
        return blocks::json::To<UserBlocks>(text);
    }

    fs::path folder;
};

TEST_F(AutoplayTest, PlaysWholeGamesAndLeavesTheBestScoreAndTotalInSettings) {
    ASSERT_EQ(Run("--headless --autoplay --frames 9000"), 0);
    auto blocks = StoredBlocks();
    ASSERT_TRUE(blocks);
    const int best = blocks->HightScore("classic");
    EXPECT_GT(best, 0);
    // The total only grows when a game has ended, and holds every ended game.
    EXPECT_GT(blocks->totalScore, 0);
    EXPECT_GE(blocks->totalScore, best);
}

TEST_F(AutoplayTest, SavedGameSurvivesAKillAndReopensAtTheSamePosition) {
    RunAndKillWhen("--headless --autoplay", [this] {
        auto blocks = PeekBlocks();
        return blocks && blocks->backupGame;
    });
    // Read again after the kill, because the game may have saved a later position since the peek
    // that ended the wait.
    auto killed = StoredBlocks();
    ASSERT_TRUE(killed);
    ASSERT_TRUE(killed->backupGame) << "a game in play has its position saved";

    // Reopened without the player: the restored game enters playing and saves its position
    // again, which is the very one the killed run left.
    ASSERT_EQ(Run("--headless --frames 120"), 0);
    auto reopened = StoredBlocks();
    ASSERT_TRUE(reopened && reopened->backupGame);
    EXPECT_EQ(reopened->backupGame->modeId, killed->backupGame->modeId);
    EXPECT_EQ(reopened->backupGame->score, killed->backupGame->score);
    EXPECT_EQ(reopened->backupGame->board.values, killed->backupGame->board.values);
    // The sizes must agree before the loop indexes both lists by slot.
    ASSERT_EQ(reopened->backupGame->nextGeometrics.size(), killed->backupGame->nextGeometrics.size());
    for (std::size_t slot = 0; slot < killed->backupGame->nextGeometrics.size(); ++slot) {
        EXPECT_EQ(reopened->backupGame->nextGeometrics[slot].values, killed->backupGame->nextGeometrics[slot].values);
        EXPECT_EQ(reopened->backupGame->nextGeometrics[slot].removed, killed->backupGame->nextGeometrics[slot].removed);
    }
}

}  // namespace
