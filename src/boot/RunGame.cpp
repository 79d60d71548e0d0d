// Starts the game: the application window (or the headless renderer), the start-up scene of
// the game and, for demos and soak tests, the built-in player.
#include "boot/RunGame.h"

#include "boot/StartupScene.h"
#include "log/Log.h"
#include "platform/app/App.h"
#include "puzzle/Random.h"

namespace blocks::boot {

int RunGame(const GameOptions& options) {
    if (options.common.seed) puzzle::Random::Seed(*options.common.seed);
    platform::AppOptions app;
    app.headless = options.headless;
    app.frames = options.frames;
    app.screenshotPath = options.screenshot;
    app.screenshotFrame = options.screenshotFrame;
    try {
        platform::App game(app);
        StartupScene scene(game.GetEngine(), game.Services(), {options.common, options.showFps, options.demoAds});
        if (options.autoplay) scene.AddAutoPlayer();
        return game.Run();
    } catch (const std::exception& error) {
        log::Error("The game could not start: {}", error.what());
        return 1;
    }
}

}  // namespace blocks::boot
