#pragma once
// The composition root of a run: the data store on the settings database of the data folder,
// one scene object per subsystem bound in the container under its own class, the window
// manager with the screens' templates, and the start-up component that opens the first window.
#include <filesystem>
#include <memory>
#include <string>

#include "CommandLine.h"
#include "platform/services/notifications/LocalNotifications.h"
#include "platform/time/WallClock.h"

namespace blocks::analytics {
class FirebaseSubSystem;
}
namespace blocks::data {
class DataBehaviour;
}
namespace blocks::platform::analytics {
class AnalyticsClient;
}
namespace blocks::gui {
class GUI;
}
namespace blocks::platform::ads {
class AdSdk;
}
namespace blocks::platform {
class AppServices;
class Container;
class Engine;
class GameServices;
class RemoteConfigClient;
class StoredNotifications;
class SceneObject;
class SqliteDatabase;
class SqliteSettingsStore;
}  // namespace blocks::platform

namespace blocks::boot {

class Boot;
class SystemInstaller;

struct StartupOptions {
    CommonOptions common;
    bool showFps = false;
    std::string demoAds;  // overrides of the demo ad network's behaviour
    // Used instead of the local game services when set (tests); must outlive the scene.
    platform::GameServices* gameServices = nullptr;
};

class StartupScene {
public:
    // The engine and the services must outlive the scene.
    StartupScene(platform::Engine& engine, platform::AppServices& services, const StartupOptions& options);
    ~StartupScene();
    StartupScene(const StartupScene&) = delete;
    StartupScene& operator=(const StartupScene&) = delete;

    gui::GUI& Gui() const { return *_gui; }
    Boot& StartUp() const { return *_boot; }
    data::DataBehaviour& Data() const { return *_data; }
    platform::LocalNotifications& Notifications() const;
    // The built-in player that plays through the input path, for demos and soak tests.
    void AddAutoPlayer();

private:
    void BuildSystems(platform::Engine& engine, platform::AppServices& services);
    void AddFpsCounter(platform::SceneObject& canvas);
    void BuildAdvertising(platform::SceneObject& systems, platform::Container& container);
    void BuildThemes(SystemInstaller& installer, platform::SceneObject& systems, platform::Engine& engine,
                     platform::AppServices& services);
    void BuildRetention(platform::SceneObject& systems, SystemInstaller& installer, platform::Container& container);
    void BuildLeaderBoards(platform::SceneObject& systems, SystemInstaller& installer, platform::Container& container);

    platform::Engine& _engine;
    std::filesystem::path _dataDir;
    std::filesystem::path _assetsDir;
    std::string _demoAds;
    // The registry's clock as the services see it, so that a clock moved by a test moves
    // every time stamp alike.
    struct RegistryClock final : platform::WallClock {
        platform::Ticks Now() const override;
    };

    platform::SystemWallClock _clock;
    RegistryClock _registryClock;
    std::shared_ptr<platform::SqliteDatabase> _database;
    std::unique_ptr<platform::SqliteSettingsStore> _store;
    std::unique_ptr<platform::RemoteConfigClient> _remoteConfig;
    std::unique_ptr<platform::StoredNotifications> _notifications;
    std::unique_ptr<data::DataBehaviour> _data;
    std::unique_ptr<platform::ads::AdSdk> _adSdk;
    std::unique_ptr<platform::analytics::AnalyticsClient> _analyticsClient;
    analytics::FirebaseSubSystem* _firebase = nullptr;
    std::unique_ptr<platform::GameServices> _ownGameServices;
    platform::GameServices* _gameServices = nullptr;
    gui::GUI* _gui = nullptr;
    Boot* _boot = nullptr;
};

}  // namespace blocks::boot
