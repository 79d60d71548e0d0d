// Starts the game: the application window (or the headless renderer), the start-up scene of
// the game and, for demos and soak tests, the built-in player.
#include "boot/RunGame.h"

#include <iostream>
#include <memory>

#include "boot/StartupScene.h"
#include "log/Log.h"
#include "platform/app/App.h"
#include "platform/services/notifications/DesktopNotificationPresenter.h"
#include "platform/services/notifications/GameLauncher.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/SqliteDatabase.h"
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
        // On the heap: where the platform's frames go on after Run has handed them to the
        // browser, the stack this call stands on is given back.
        auto game = std::make_unique<platform::App>(app);
        auto scene = std::make_unique<StartupScene>(game->GetEngine(), game->Services(),
                                                    StartupOptions{options.common, options.showFps, options.demoAds});
        if (options.autoplay) scene->AddAutoPlayer();
        if (!options.notificationAction.empty()) scene->Notifications().DeliverAction(options.notificationAction);
        return game->Run();
    } catch (const platform::NoDisplayError& error) {
        std::cerr << "blocks: no display found (" << error.what() << "); run with --headless for a run without a window\n";
        return kNoDisplay;
    } catch (const std::exception& error) {
        log::Error("The game could not start: {}", error.what());
        return 1;
    }
}

int RunNotify(const NotifyOptions& options) {
    const std::filesystem::path dataDir =
        options.common.dataDir.empty() ? platform::DefaultDataDir() : std::filesystem::path(options.common.dataDir);
    // Declared first, so it outlives the database and the reminders that are given it.
    platform::SystemWallClock clock;
    platform::StoredNotifications reminders(platform::SqliteDatabase::Open(dataDir, clock), clock);
    auto presenter = platform::MakeDesktopNotificationPresenter();
    const int shown = reminders.DeliverDue(*presenter);
    log::Info("{} reminder(s) shown", shown);
    // Without an action the game is not started. The launch gets the option as it was given, not
    // the resolved path, so an empty directory is passed on empty.
    if (auto action = presenter->WaitForAction(options.waitSeconds)) {
        platform::LaunchGameFromNotification(options.common.dataDir, *action);
    }
    return 0;
}

}  // namespace blocks::boot
