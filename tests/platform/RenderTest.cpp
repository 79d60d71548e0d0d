// The headless app draws real pixels: placement (y up, centred), canvas-group alpha and text.
#include <gtest/gtest.h>

#include <filesystem>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/app/App.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace blocks::platform {
namespace {

// Holds one headless app per test. A test builds objects, calls Shoot once to render a frame and
// read it back through a PNG, then samples pixels with At, which needs the picture Shoot has
// loaded.
class RenderTest : public ::testing::Test {
protected:
    RenderTest() : app(Headless()) {}
    static AppOptions Headless() {
        AppOptions options;
        options.headless = true;
        return options;
    }
    // The picture stays null if a test ends before the image is loaded. This body runs before the
    // members are destroyed, so the surface is freed while the app still exists.
    ~RenderTest() override {
        if (picture) SDL_FreeSurface(picture);
        std::filesystem::remove(path);
    }

    SceneObject& Square(Vec3 at, Color color) {
        SceneObject& object = app.GetEngine().Canvas().CreateChild("square");
        object.SetLocalPosition(at);
        object.AddComponent<RectTransform>(Vec2{100, 100});
        object.AddComponent<Image>(color);
        return object;
    }
    void Shoot() {
        app.RunFrame();
        ASSERT_TRUE(app.SaveScreenshot(path.string()));
        // The format of a loaded PNG depends on the file, so it is converted to bytes in R, G, B,
        // A order, the layout At reads.
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr);
        picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    SDL_Color At(int x, int y) const {
        // Rows are pitch bytes apart, which may be more than width x 4 because of padding.
        auto* row = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
        return {row[0], row[1], row[2], row[3]};
    }

    App app;
    // The process id keeps test processes running side by side from overwriting each other's
    // picture.
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("render_test_" + std::to_string(::getpid()) + ".png");
    SDL_Surface* picture = nullptr;
};

TEST_F(RenderTest, WorldUpIsScreenUpAroundTheCentre) {
    Square({0, 300, 0}, Color{1, 0, 0, 1});
    Shoot();
    // Screen y is 480 - 300 = 180, and the square covers x 220 to 320.
    EXPECT_EQ(At(270, 180).r, 255);   // 300 above the centre
    EXPECT_EQ(At(270, 180).g, 0);
    EXPECT_NE(At(270, 780).r, 255);   // not mirrored below
    EXPECT_NE(At(200, 180).r, 255);   // 100 wide: ends 50 left of the centre
}

TEST_F(RenderTest, BlockImageHasADarkerBaseUnderItsFace) {
    Square({0, 0, 0}, Color{0, 0, 1, 1}).GetComponent<Image>()->style = ImageStyle::Block;
    Shoot();
    EXPECT_EQ(At(270, 480).b, 255);  // the face
    EXPECT_LT(At(270, 527).b, 200);  // the base, near the bottom edge
    EXPECT_GT(At(270, 527).b, 100);
}

TEST_F(RenderTest, InvisibleCanvasGroupHidesItsSubtree) {
    Square({0, 0, 0}, Color{0, 1, 0, 1}).AddComponent<CanvasGroup>().alpha = 0;
    Shoot();
    EXPECT_NE(At(270, 480).g, 255);
}

TEST_F(RenderTest, TextPutsInkInItsRectangle) {
    SceneObject& label = app.GetEngine().Canvas().CreateChild("label");
    label.AddComponent<RectTransform>(Vec2{400, 100});
    label.AddComponent<Text>("Hello", 64, Color::White());
    Shoot();
    int white = 0;
    // The scanned area lies inside the label's rectangle, x 70 to 470 and y 430 to 530. Counting
    // bright pixels avoids depending on exact glyph shapes.
    for (int y = 440; y < 520; ++y) {
        for (int x = 100; x < 440; ++x) white += At(x, y).r > 200 && At(x, y).g > 200;
    }
    EXPECT_GT(white, 200);
}

// Letters the game's font lacks come out as its box for a missing letter unless another font
// draws them: Cyrillic must not look like characters no font has.
TEST_F(RenderTest, LettersTheGameFontLacksAreDrawnInAFontThatHasThem) {
    SceneObject& label = app.GetEngine().Canvas().CreateChild("label");
    label.AddComponent<RectTransform>(Vec2{400, 100});
    auto& text = label.AddComponent<Text>("\u0416\u0424\u042F", 64, Color::White());  // ЖФЯ
    Shoot();
    std::vector<int> cyrillic;
    for (int y = 440; y < 520; ++y) {
        for (int x = 100; x < 440; ++x) cyrillic.push_back(At(x, y).r);
    }
    text.text = "\U0010FFFD\U0010FFFD\U0010FFFD";  // private use: in no font
    SDL_FreeSurface(picture);
    Shoot();
    int differ = 0;
    std::size_t i = 0;
    for (int y = 440; y < 520; ++y) {
        for (int x = 100; x < 440; ++x) differ += std::abs(At(x, y).r - cyrillic[i++]) > 64;
    }
    EXPECT_GT(differ, 200);
}

}  // namespace
}  // namespace blocks::platform
