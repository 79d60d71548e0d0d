// The real binary, headless: it writes a screenshot of the asked frame and exits cleanly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

namespace {

namespace fs = std::filesystem;

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("blocks_e2e_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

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
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    std::set<Uint32> colours;
    for (int y = 0; y < rgba->h; y += 4) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; x += 4) colours.insert(row[x]);
    }
    SDL_FreeSurface(rgba);
    return colours.size();
}

TEST_F(ScreenshotTest, HeadlessRunWritesANonBlankPortraitPng) {
    fs::path shot = folder / "frame.png";
    ASSERT_EQ(RunBlocks("--headless --frames 40 --screenshot '" + shot.string() + "' --at-frame 30"), 0);
    ASSERT_TRUE(fs::exists(shot));
    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 540);
    EXPECT_EQ(picture->h, 960);
    EXPECT_GT(DistinctColours(picture), 3u);
    SDL_FreeSurface(picture);
}

TEST_F(ScreenshotTest, ScreenshotFrameBeyondTheLastFrameFails) {
    fs::path shot = folder / "never.png";
    EXPECT_EQ(RunBlocks("--headless --frames 5 --screenshot '" + shot.string() + "' --at-frame 10"), 1);
    EXPECT_FALSE(fs::exists(shot));
}

}  // namespace
