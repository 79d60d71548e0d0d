// What the real binary plays, recorded: headless with SDL's disk audio driver the real mixer
// writes its output (signed 16-bit stereo at 44.1 kHz) to a file while the built-in player
// plays from a fresh install through the tutorial into a normal game. Effects and music are
// heard with their switches on; with both off the mix stays silent all the way.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/json/Json.h"
#include "data/records/BlocksRecords.h"
#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/SqliteSettingsStore.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kBytesPerSecond = 44100 * 2 * 2;

class SoundCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("blocks_sound_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        capture = folder / "capture.raw";
    }
    void TearDown() override {
        StopGame();
        fs::remove_all(folder);
    }

    // The switches as a player left them on an earlier start; the tutorial is still to come.
    void StoreSwitches(bool effects, bool music) {
        blocks::platform::ManualWallClock clock;
        blocks::platform::SqliteSettingsStore store(blocks::platform::SqliteDatabase::Open(folder, clock));
        store.Write("UserInit", R"({"isInited": true})");
        store.Write("Fundamental_Sounds_UserSound", std::string(R"({"enableSFX": )") + (effects ? "true" : "false") +
                                                        R"(, "enableBGM": )" + (music ? "true" : "false") + "}");
        ASSERT_TRUE(store.Flush());
    }

    void StartGame() {
        game = ::fork();
        ASSERT_GE(game, 0);
        if (game == 0) {
            ::setenv("SDL_AUDIODRIVER", "disk", 1);
            ::setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
            std::string command = std::string("exec '") + BLOCKS_BINARY + "' --headless --autoplay --seed 5 --data-dir '" +
                                  folder.string() + "' >> '" + (folder / "out.log").string() + "' 2>&1";
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    void StopGame() {
        if (game <= 0) return;
        ::kill(game, SIGKILL);
        ::waitpid(game, nullptr, 0);
        game = 0;
    }
    bool GameRunning() { return game > 0 && ::waitpid(game, nullptr, WNOHANG) == 0; }

    // Checks the condition every few milliseconds while the game runs, for at most two minutes.
    bool WaitFor(const std::function<bool()>& condition) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < giveUp) {
            if (condition()) return true;
            if (!GameRunning()) return condition();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // The tutorial's placements are done and a normal game has scored: several moves sounded.
    bool PiecesPlaced() {
        blocks::platform::ManualWallClock clock;
        blocks::platform::SqliteSettingsStore store(blocks::platform::SqliteDatabase::Open(folder, clock));
        if (store.Read("Blocks_UserTutorial").find("\"finished\":true") == std::string::npos) return false;
        std::string text = store.Read("Blocks_UserBlocks");
        if (text.empty()) return false;
        auto blocks = blocks::json::To<blocks::data::UserBlocks>(text);
        return blocks.backupGame && blocks.backupGame->score > 0;
    }
    std::uintmax_t CapturedBytes() {
        std::error_code error;
        auto size = fs::file_size(capture, error);
        return error ? 0 : size;
    }
    // The loudest sample captured so far.
    int Loudest() {
        std::ifstream file(capture, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        int loudest = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                    (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        }
        return loudest;
    }

    fs::path folder;
    fs::path capture;
    pid_t game = 0;
};

TEST_F(SoundCaptureTest, EffectsAloneAreHeardFromTheFirstTapOn) {
    StoreSwitches(true, false);
    StartGame();
    ASSERT_TRUE(WaitFor([this] { return PiecesPlaced(); }));
    EXPECT_TRUE(WaitFor([this] { return Loudest() > 1000; })) << "clicks and move sounds in the mix";
}

TEST_F(SoundCaptureTest, MusicAloneIsHeardFromTheStart) {
    StoreSwitches(false, true);
    StartGame();
    EXPECT_TRUE(WaitFor([this] { return Loudest() > 1000; })) << "the menu music in the mix";
}

TEST_F(SoundCaptureTest, WithBothSwitchesOffTheMixStaysSilentThroughPlay) {
    StoreSwitches(false, false);
    StartGame();
    ASSERT_TRUE(WaitFor([this] { return PiecesPlaced(); }));
    // The mixer has run on for a second past the last placement it would have sounded.
    const std::uintmax_t placed = CapturedBytes();
    ASSERT_TRUE(WaitFor([this, placed] { return CapturedBytes() >= placed + kBytesPerSecond; }));
    EXPECT_EQ(Loudest(), 0);
}

}  // namespace
