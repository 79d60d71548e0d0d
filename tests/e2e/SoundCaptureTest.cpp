// What the real binary plays, recorded: headless with SDL's disk audio driver the real mixer
// writes its output (signed 16-bit stereo at 44.1 kHz) to a file while the built-in player
// plays from a fresh install through the tutorial into a normal game. Effects and music are
// heard with their switches on; with both off the mix stays silent all the way. Which track
// plays is told by its notes: the capture is matched against both tracks rendered here.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "data/json/Json.h"
#include "data/records/BlocksRecords.h"
#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/SqliteSettingsStore.h"
#include "sound/SoundContent.h"
#include "sound/Sounds.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kBytesPerSecond = 44100 * 2 * 2;

// How strongly each note from C2 to C7 sounds in successive stretches of a mono signal at
// 22.05 kHz, each stretch scaled to length 1: a track's fingerprint, whatever its volume.
class NoteProfile {
public:
    static constexpr int kRate = 22050;
    static constexpr int kWindow = 2048;
    static constexpr int kHop = 1024;
    static constexpr int kLowNote = 36;
    static constexpr int kNotes = 61;

    explicit NoteProfile(const std::vector<float>& samples) {
        std::vector<float> window(kWindow);
        for (int i = 0; i < kWindow; ++i) window[i] = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * i / kWindow);
        std::vector<float> coefficients(kNotes);
        for (int n = 0; n < kNotes; ++n) {
            const double frequency = 440.0 * std::pow(2.0, (kLowNote + n - 69) / 12.0);
            coefficients[n] = static_cast<float>(2 * std::cos(2 * std::numbers::pi * frequency / kRate));
        }
        for (std::size_t start = 0; start + kWindow <= samples.size(); start += kHop) {
            std::vector<float> frame(kNotes);
            float length = 0;
            for (int n = 0; n < kNotes; ++n) {
                float s1 = 0, s2 = 0;  // Goertzel's filter at the note's frequency
                for (int i = 0; i < kWindow; ++i) {
                    const float s0 = samples[start + i] * window[i] + coefficients[n] * s1 - s2;
                    s2 = s1;
                    s1 = s0;
                }
                frame[n] = std::sqrt(std::max(0.0f, s1 * s1 + s2 * s2 - coefficients[n] * s1 * s2));
                length += frame[n] * frame[n];
            }
            length = std::sqrt(length);
            for (float& value : frame) value = length > 0 ? value / length : 0;
            _frames.push_back(std::move(frame));
        }
    }

    // How closely `part` matches this profile where it matches best, from 0 to 1.
    double BestMatch(const NoteProfile& part) const {
        double best = 0;
        const std::size_t length = part._frames.size();
        for (std::size_t lag = 0; lag + length <= _frames.size(); ++lag) {
            double sum = 0;
            for (std::size_t i = 0; i < length; ++i) {
                for (int n = 0; n < kNotes; ++n) sum += _frames[lag + i][n] * part._frames[i][n];
            }
            best = std::max(best, sum / static_cast<double>(length));
        }
        return best;
    }

private:
    std::vector<std::vector<float>> _frames;
};

// A looping track as the game renders it, with its beginning once more after its end, so that
// a part heard across the loop's seam is found too.
NoteProfile TrackProfile(const std::string& name, double seamSeconds) {
    for (const blocks::sound::GameClip& clip : blocks::sound::GameClips()) {
        if (clip.name != name) continue;
        EXPECT_EQ(clip.sampleRate, NoteProfile::kRate);
        const blocks::platform::SoundClip rendered = blocks::sound::RenderClip(clip);
        std::vector<float> samples(rendered.samples.begin(), rendered.samples.end());
        const auto seam = std::min(samples.size(), static_cast<std::size_t>(seamSeconds * NoteProfile::kRate));
        samples.insert(samples.end(), samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(seam));
        return NoteProfile(samples);
    }
    ADD_FAILURE() << "no track " << name;
    return NoteProfile({});
}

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

public:
    // A player who has played before: the first-open tutorial is done.
    void StoreReturningPlayer(bool effects, bool music) {
        StoreSwitches(effects, music);
        Store("Blocks_UserTutorial", R"([{"id": "classic", "finished": true}])");
    }
    void Store(const std::string& key, const std::string& value) {
        blocks::platform::ManualWallClock clock;
        blocks::platform::SqliteSettingsStore store(blocks::platform::SqliteDatabase::Open(folder, clock));
        store.Write(key, value);
        ASSERT_TRUE(store.Flush());
    }

protected:
    void StartGame(const std::string& arguments = "--autoplay") {
        game = ::fork();
        ASSERT_GE(game, 0);
        if (game == 0) {
            ::setenv("SDL_AUDIODRIVER", "disk", 1);
            ::setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
            std::string command = std::string("exec '") + BLOCKS_BINARY + "' --headless " + arguments + " --seed 5 --data-dir '" +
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
    // A line of the game's analytics log holds `text`.
    bool Logged(const std::string& text) {
        std::ifstream file(folder / "analytics.jsonl");
        std::string line;
        while (std::getline(file, line)) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // The captured mix from `from` bytes on, for `seconds`, as one channel at 22.05 kHz.
    std::vector<float> CapturedMono(std::uintmax_t from, double seconds) {
        std::ifstream file(capture, std::ios::binary);
        file.seekg(static_cast<std::streamoff>(from - from % 4));
        std::vector<char> bytes(static_cast<std::size_t>(seconds * kBytesPerSecond));
        file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(file.gcount()));
        auto sample = [&bytes](std::size_t at) {
            return static_cast<float>(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                                                (static_cast<std::uint8_t>(bytes[at + 1]) << 8)));
        };
        std::vector<float> mono;
        for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {  // two stereo frames make one
            mono.push_back((sample(at) + sample(at + 2) + sample(at + 4) + sample(at + 6)) / 4);
        }
        return mono;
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

// The music is told by what the player hears around a moment the game logs: a stretch
// starting `from` seconds after it (before it, when negative) is one track and not the other.
struct TrackCase {
    const char* name;
    std::function<void(SoundCaptureTest&)> store;  // what an earlier run left
    const char* arguments;
    const char* moment;  // what the game logs when the moment comes
    double from;
    double seconds;
    const char* heard;
    const char* notHeard;
    friend void PrintTo(const TrackCase& track, std::ostream* out) { *out << track.name; }
};

class TrackHeard : public SoundCaptureTest, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(TrackHeard, IsTheTrackOfThatMoment) {
    const TrackCase& track = GetParam();
    track.store(*this);
    StartGame(track.arguments);
    ASSERT_TRUE(WaitFor([this, &track] { return Logged(track.moment); })) << track.moment;
    const auto moment = static_cast<double>(CapturedBytes()) / kBytesPerSecond;
    // The device plays in real time: the game's moments must come at the same pace.
    ASSERT_GE(moment + track.from, 0) << "the stretch before the moment was played in " << moment << " s";
    const auto begin = static_cast<std::uintmax_t>((moment + track.from) * kBytesPerSecond);
    const auto end = begin + static_cast<std::uintmax_t>(track.seconds * kBytesPerSecond);
    ASSERT_TRUE(WaitFor([this, end] { return CapturedBytes() >= end; }));
    ASSERT_TRUE(GameRunning());
    const NoteProfile heard(CapturedMono(begin, track.seconds));

    const double expected = TrackProfile(track.heard, track.seconds).BestMatch(heard);
    const double other = TrackProfile(track.notHeard, track.seconds).BestMatch(heard);
    EXPECT_GT(expected, 0.9) << track.heard << " plays";
    EXPECT_GT(expected, other + 0.05) << track.heard << " (" << expected << ") and not " << track.notHeard << " ("
                                      << other << ")";
}

void AtHome(SoundCaptureTest& test) { test.StoreReturningPlayer(false, true); }

// A saved game in which none of the three pieces fits any more: it reopens at the start and
// ends at once; no video is ready, so no revive is offered and the game-over dialog stays.
void SavedGameWithNoMoveLeft(SoundCaptureTest& test) {
    test.StoreReturningPlayer(false, true);
    std::string rows;
    for (int y = 0; y < 8; ++y) {
        rows += y ? ", [" : "[";
        for (int x = 0; x < 8; ++x) rows += std::string(x ? ", " : "") + ((x + y) % 2 ? "1" : "0");
        rows += "]";
    }
    const std::string square = R"({"encodeValues": [[2, 2], [2, 2]], "shape": "FULL", "removed": false})";
    test.Store("Blocks_UserBlocks", R"({"Records": [], "totalScore": 0, "backupGame": {"modeId": "classic", "board": )"
                                    R"({"encodeValues": [)" + rows + R"(], "shape": "FULL"}, "nextGeometrics": [)" +
                                        square + ", " + square + ", " + square + R"(], "score": 120}})");
}

using blocks::sound::Sounds;
constexpr const char* kHome = R"("screen":"Home")";
constexpr const char* kGameOver = R"("name":"FinishGame")";
constexpr const char* kNoVideo = "--demo-ads rewarded:never";
INSTANTIATE_TEST_SUITE_P(
    SoundCaptureTest, TrackHeard,
    ::testing::Values(TrackCase{"MenuLoopAtHome", AtHome, "", kHome, 2, 6, Sounds::BGM_MAIN_MENU, Sounds::BGM_GAME_OVER},
                      // The board's out-of-moves sweep and notice take four seconds before the dialog.
                      TrackCase{"MenuLoopUntilTheGameOver", SavedGameWithNoMoveLeft, kNoVideo, kGameOver, -3, 2.5,
                                Sounds::BGM_MAIN_MENU, Sounds::BGM_GAME_OVER},
                      TrackCase{"GameOverTrackWhileItsDialogShows", SavedGameWithNoMoveLeft, kNoVideo, kGameOver, 2, 6,
                                Sounds::BGM_GAME_OVER, Sounds::BGM_MAIN_MENU}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
