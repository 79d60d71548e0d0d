// A small demo scene until the start-up sequence of the game takes over.
#include "boot/RunGame.h"

#include "log/Log.h"
#include "platform/app/App.h"
#include "platform/ui/Image.h"
#include "platform/ui/ObjectTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace blocks::boot {

namespace {

using namespace blocks::platform;

void BuildDemo(Engine& engine) {
    SceneObject& canvas = engine.Canvas();
    SceneObject& title = canvas.CreateChild("Title");
    title.SetLocalPosition({0, 330, 0});
    title.AddComponent<RectTransform>(Vec2{480, 80});
    title.AddComponent<Text>("Blocks", 72, Color::White());

    constexpr int kSide = 8;
    constexpr float kPitch = 56;
    const Color colours[] = {Color::Hex(0xF2C14E), Color::Hex(0xF78154), Color::Hex(0x4D9078), Color::Hex(0x5FAD56),
                             Color::Hex(0x6C8EAD)};
    SceneObject& board = canvas.CreateChild("Board");
    board.AddComponent<RectTransform>(Vec2{kSide * kPitch + 8, kSide * kPitch + 8});
    board.AddComponent<Image>(Color::Hex(0x2F3E5C), 16);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            SceneObject& cell = board.CreateChild("Cell");
            cell.SetLocalPosition({(x - kSide / 2.0f + 0.5f) * kPitch, (kSide / 2.0f - 0.5f - y) * kPitch, 0});
            cell.AddComponent<RectTransform>(Vec2{kPitch - 6, kPitch - 6});
            bool filled = (x * 3 + y * 5) % 4 == 0;
            auto& image = cell.AddComponent<Image>(filled ? colours[(x + y) % 5] : Color::Hex(0x3B4D70), 8);
            if (filled) TweenAlpha(image, 0.35f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetDelay(0.05f * (x + y));
        }
    }
}

}  // namespace

int RunGame(const GameOptions& options) {
    AppOptions app;
    app.headless = options.headless;
    app.frames = options.frames;
    app.screenshotPath = options.screenshot;
    app.screenshotFrame = options.screenshotFrame;
    try {
        App game(app);
        BuildDemo(game.GetEngine());
        return game.Run();
    } catch (const std::exception& error) {
        log::Error("The game could not start: {}", error.what());
        return 1;
    }
}

}  // namespace blocks::boot
