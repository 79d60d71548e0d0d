// The real binary, headless: it writes a screenshot of the asked frame and exits cleanly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/SqliteSettingsStore.h"

namespace {

namespace fs = std::filesystem;

// The folder is named by process id alone, so tests run in one process reuse the same path.
// TearDown must therefore empty it, or a picture or database from one test would be found by the
// next.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("blocks_e2e_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Arguments go into the shell command unchanged, so callers quote their own paths. The result
    // is the binary's exit code, or -1 when it did not exit normally, for example when a signal
    // ended it.
    int RunBlocks(const std::string& arguments) {
        std::string command = std::string("'") + BLOCKS_BINARY + "' --data-dir '" + folder.string() + "' " + arguments +
                              " > '" + (folder / "out.log").string() + "' 2>&1";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path folder;
};

// Distinct colours in the picture; a blank frame has one.
std::size_t DistinctColours(SDL_Surface* picture) {
    // Whatever format the picture was loaded in, the copy has four bytes per pixel, which the
    // Uint32 reads below rely on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    std::set<Uint32> colours;
    for (int y = 0; y < rgba->h; y += 4) {
        // The pitch counts bytes and may include padding, so the row offset is added to a byte
        // pointer before the cast.
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; x += 4) colours.insert(row[x]);
    }
    SDL_FreeSurface(rgba);
    return colours.size();
}

TEST_F(ScreenshotTest, HeadlessRunWritesANonBlankPortraitPng) {
    fs::path shot = folder / "frame.png";
    // Fatal checks from here to the load, since the later ones would read a picture that does not
    // exist.
    ASSERT_EQ(RunBlocks("--headless --frames 40 --screenshot '" + shot.string() + "' --at-frame 30"), 0);
    ASSERT_TRUE(fs::exists(shot));
    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 540);
    EXPECT_EQ(picture->h, 960);
    EXPECT_GT(DistinctColours(picture), 3u);
    SDL_FreeSurface(picture);
}

// How often the exact colour 0xRRGGBB appears, every fourth pixel of every fourth row.
std::size_t CountColour(SDL_Surface* picture, Uint32 rgb) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGB888, 0);
    std::size_t count = 0;
    for (int y = 0; y < rgba->h; y += 4) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
        // The format leaves the top byte unused, so it is masked off before comparing with
        // 0xRRGGBB.
        for (int x = 0; x < rgba->w; x += 4) count += (row[x] & 0xFFFFFF) == rgb;
    }
    SDL_FreeSurface(rgba);
    return count;
}

// A returning player who chose the night theme: the built-in player opens a classic game.
// With BLOCKS_WRITE_SCREENSHOTS=1 the frame is also written to docs/screenshots/game-night.png.
TEST_F(ScreenshotTest, TheGameScreenInTheNightThemeIsDarkWithDarkEmptyCells) {
    {
        // The inner block destroys the store before the binary opens the same database.
        blocks::platform::ManualWallClock clock;
        blocks::platform::SqliteSettingsStore store(blocks::platform::SqliteDatabase::Open(folder, clock));
        store.Write("UserInit", R"({"isInited": true})");
        store.Write("Blocks_UserTutorial", R"([{"id": "classic", "finished": true}, {"id": "border", "finished": true}])");
        store.Write("Blocks_UserBlocks", R"({"themeSelected": 1})");
        ASSERT_TRUE(store.Flush());
    }
    fs::path shot = folder / "night.png";
    ASSERT_EQ(RunBlocks("--headless --seed 3 --autoplay --frames 200 --screenshot '" + shot.string() + "' --at-frame 190"), 0);
    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    // A 540 by 960 frame gives 135 * 240 = 32400 samples, so 2000 is about six percent of the
    // picture.
    EXPECT_GT(CountColour(picture, 0x14182A), 2000u) << "the night background";
    EXPECT_GT(CountColour(picture, 0x2A3049), 500u) << "the night empty cells of the board";
    EXPECT_EQ(CountColour(picture, 0xF6F1E7), 0u) << "nothing left in the day background";
    SDL_FreeSurface(picture);
    const char* write = std::getenv("BLOCKS_WRITE_SCREENSHOTS");
    // An unset variable gives null, which must be ruled out before a string is built from it. The
    // colour checks above do not stop the test, so the picture is copied even when one fails.
    if (write && std::string(write) == "1") {
        fs::copy_file(shot, fs::path(BLOCKS_SOURCE_DIR) / "docs/screenshots/game-night.png",
                      fs::copy_options::overwrite_existing);
    }
}

TEST_F(ScreenshotTest, ScreenshotFrameBeyondTheLastFrameFails) {
    fs::path shot = folder / "never.png";
    // Frame 10 is never reached in a run of 5. Expecting exactly 1 tells this refusal from a
    // crash, which gives -1.
    EXPECT_EQ(RunBlocks("--headless --frames 5 --screenshot '" + shot.string() + "' --at-frame 10"), 1);
    EXPECT_FALSE(fs::exists(shot));
}

}  // namespace
