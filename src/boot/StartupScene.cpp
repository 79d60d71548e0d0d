/*
 * Assembles the game from the start options: it opens the storage, picks the service back ends,
 * binds them in the engine's container and builds the systems and the GUI root. The constructor
 * prepares what the systems depend on and then calls BuildSystems(), whose helpers add related
 * groups. Injection runs only when the systems are created and bound, so one can look up another
 * that was made after it. The back ends stay owned here, while the tree of systems is handed to
 * the canvas. data::Data uses this object's store and clock until the destructor withdraws them.
 */
#include "boot/StartupScene.h"

#include "ads/AdsSystem.h"
#include "ads/GDPR.h"
#include "analytics/Analytics.h"
#include "analytics/FirebaseSubSystem.h"
#include "analytics/trackers/AnalyticsThemeTracker.h"
#include "analytics/trackers/GUITracker.h"
#include "boot/AutoplayNavigator.h"
#include "boot/Boot.h"
#include "boot/DataLoader.h"
#include "boot/FPSCounter.h"
#include "boot/ProcessUpdate.h"
#include "boot/ProcessUpdateSteps.h"
#include "boot/SystemInstaller.h"
#include "data/Data.h"
#include "data/DataBehaviour.h"
#include "gui/GUI.h"
#include "gui/GuiRoot.h"
#include "board_view/AutoPlayer.h"
#include "leaderboard/AuthenSubSystem.h"
#include "leaderboard/BlackListSubSystem.h"
#include "leaderboard/LeaderBoardSubSystem.h"
#include "board_view/GameIcon.h"
#include "gui/Theme.h"
#include "platform/app/AppServices.h"
#include "platform/app/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/services/ads/DemoAdSdk.h"
#include "platform/services/analytics/LocalAnalyticsClient.h"
#include "platform/services/notifications/StoredNotifications.h"
#include "platform/services/game_services/HttpGameServices.h"
#include "platform/services/game_services/LocalGameServices.h"
#include "platform/services/remote_config/LocalRemoteConfigClient.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/SqliteSettingsStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "retention/LocalNotificationSystem.h"
#include "retention/RateMeSystem.h"
#include "retention/RetentionTemplates.h"
#include "retention/UpdateAppSubSystem.h"
#include "screens/ScreenTemplates.h"
#include "sound/Sounds.h"
#include "sound/SoundsSystem.h"
#include "themes/ThemeListeners.h"
#include "themes/ThemeSystem.h"

namespace blocks::boot {

namespace {

// RunNotify() resolves the directory by the same rule, so the same option leads both to the same
// database.
std::filesystem::path DataDirOf(const CommonOptions& options) {
    return options.dataDir.empty() ? platform::DefaultDataDir() : std::filesystem::path(options.dataDir);
}

// The window's colour around the layout follows the theme's background.
class WindowBackground final : public themes::BaseListener {
public:
    explicit WindowBackground(platform::AppServices& services) : BaseListener(themes::ThemeEnum::BackGround), _services(services) {}
    void Change(const themes::ThemeItem* item) override {
        // Without an item the window keeps the colour it has.
        if (item) _services.SetBackgroundColor(item->color.ToColor());
    }

private:
    platform::AppServices& _services;
};

// With no folder given, the one holding the default master data is used: a path like x/y/file
// gives x/y.
std::filesystem::path AssetsDirOf(const CommonOptions& options) {
    if (!options.assetsDir.empty()) return options.assetsDir;
    return std::filesystem::path(data::Data::PathDefaultMaster()).parent_path();
}

}  // namespace

// The initialisers depend on one another: the directory goes into the database, and the database
// into the settings store, the remote configuration and the notifications. C++ builds members in
// the order the class declares them, not in the order written here, so moving a declaration can
// hand over a member that is not built yet.
StartupScene::StartupScene(platform::Engine& engine, platform::AppServices& services, const StartupOptions& options)
    : _engine(engine),
      _dataDir(DataDirOf(options.common)),
      _assetsDir(AssetsDirOf(options.common)),
      _demoAds(options.demoAds),
      _database(platform::SqliteDatabase::Open(_dataDir, _clock)),
      _store(std::make_unique<platform::SqliteSettingsStore>(_database)),
      _remoteConfig(platform::MakeRemoteConfigClient(options.common.remoteConfig, _database)),
      _notifications(std::make_unique<platform::StoredNotifications>(_database, _registryClock)),
      _gameServices(options.gameServices) {
    // Services passed in by the caller are used as they are and stay the caller's. Otherwise one
    // is made and owned here: on the local database when no scores URL is given, else over HTTP.
    if (!_gameServices) {
        if (options.common.scoresUrl.empty()) {
            _ownGameServices = std::make_unique<platform::LocalGameServices>(_database, _clock);
        } else {
            _ownGameServices = std::make_unique<platform::HttpGameServices>(options.common.scoresUrl, _dataDir);
        }
        _gameServices = _ownGameServices.get();
    }
    // Must come before BuildSystems(), where making the data behaviour already reads the stored
    // records through this store.
    data::Data::UseStore(_store.get());
    data::Data::UseClock(&_clock);
    if (!options.common.assetsDir.empty()) data::Data::UseAssetsDir(options.common.assetsDir);

    platform::Container& container = engine.Injector();
    // Bound ahead of the systems, which look these up on injection; Boot and ProcessUpdate, for
    // example, both ask for the app services.
    container.Bind(engine);
    container.Bind(services);
    services.SetBackgroundColor(gui::theme::Paint(gui::theme::kBackground).Initial());
    services.SetWindowIcon(board_view::GameIcon());
    services.KeepWindowGeometryIn(_database);
    // The window templates are registered during construction, well before Boot's routine asks for
    // the first window.
    screens::RegisterScreenTemplates(engine.Templates());
    ads::RegisterGDPRTemplate(engine.Templates());
    retention::RegisterRetentionTemplates(engine.Templates());
    BuildSystems(engine, services);
    if (options.showFps) AddFpsCounter(engine.Canvas());
}

// Asks data::Data on each call and holds no clock itself, so a clock set later through UseClock()
// also governs the reminders.
platform::Ticks StartupScene::RegistryClock::Now() const { return data::Data::Clock().Now(); }

// data::Data holds pointers to members of this object. A destructor's body runs before the members
// are destroyed, so the pointers are withdrawn while their targets still exist.
StartupScene::~StartupScene() {
    data::Data::UseStore(nullptr);
    data::Data::UseClock(nullptr);
}

void StartupScene::BuildSystems(platform::Engine& engine, platform::AppServices& services) {
    platform::Container& container = engine.Injector();
    // Built detached from the canvas, so that nothing in it joins the scene half wired.
    auto systems = std::make_unique<platform::SceneObject>("Systems");
    auto& installer = systems->AddComponent<SystemInstaller>();

    // Start of a chain that fixes the order: the analytics client goes into the Firebase
    // component, whose dependency check the data behaviour and later the advertising use.
    _analyticsClient = std::make_unique<platform::analytics::LocalAnalyticsClient>(
        engine.GetScene().MainThread(), _dataDir / platform::analytics::kAnalyticsFileName);
    _firebase = &installer.Add(
        systems->CreateChild("FirebaseSubSystem").AddComponent<analytics::FirebaseSubSystem>(*_analyticsClient));
    // The loader reads the stored user records as it is made, before anything else runs.
    _data = std::make_unique<data::DataBehaviour>(*_remoteConfig, _firebase->Dependencies());
    container.Bind(*_data);
    installer.Add(systems->CreateChild("DataBehaviour").AddComponent<DataLoader>(*_data));
    // The steps are added now, so that they are in the tree when the injection below hands them
    // their analytics and leaderboards.
    AddUpdateSteps(installer.Add(systems->CreateChild("ProcessUpdate").AddComponent<ProcessUpdate>()));
    BuildLeaderBoards(*systems, installer, container);
    analytics::Analytics& analytics = installer.Add(analytics::BuildAnalytics(*systems));
    analytics.Owner().AddComponent<analytics::GUITracker>();
    analytics.Owner().AddComponent<analytics::AnalyticsThemeTracker>();
    // The audio output is looked up here during building, not on injection, so it has to be bound
    // before this line to be found.
    installer.Add(sound::BuildSounds(*systems, container.Find<platform::AudioOutput>()));
    BuildAdvertising(*systems, container);
    BuildThemes(installer, *systems, engine, services);
    BuildRetention(*systems, installer, container);
    _boot = &installer.Add(systems->CreateChild("Boot").AddComponent<Boot>());

    gui::GuiRoot guiRoot = gui::BuildGuiRoot(engine, engine.Canvas());
    _gui = &installer.Add(guiRoot.gui);

    // All bindings go in before the first injection: OnInject finds its partners by type, as Boot
    // does with ProcessUpdate and the GUI, and keeps what it got. The GUI needs its own call
    // because it was not built under the systems object.
    installer.InstallBindings(container);
    container.InjectInto(guiRoot.gui.Owner());
    container.InjectInto(*systems);
    // Ownership of the tree moves to the canvas here; _boot and _firebase go on pointing at
    // components inside it.
    engine.Canvas().AddChild(std::move(systems));
}

// The demo ad network stands in for the ad SDK; Ads and the rewarded videos of the revive on it.
void StartupScene::BuildAdvertising(platform::SceneObject& systems, platform::Container& container) {
    _adSdk = std::make_unique<platform::ads::DemoAdSdk>(_engine.Canvas(), platform::ads::DemoAdOverrides::Parse(_demoAds));
    // Bound as the interface, since lookups go by type: users ask for AdSdk and need not know the
    // demo class.
    container.Bind<platform::ads::AdSdk>(*_adSdk);
    // _firebase is already set, because BuildSystems() creates it before calling this method.
    container.Bind<platform::ServiceDependencies>(_firebase->Dependencies());
    ads::AdsSystem advertising = ads::BuildAdsSystem(systems);
    container.Bind(advertising.ads);
    container.Bind<revive::IRewardedVideos>(advertising.rewardedVideos);
}

// The shipped themes, and the camera's background following the selected one.
void StartupScene::BuildThemes(SystemInstaller& installer, platform::SceneObject& systems, platform::Engine& engine,
                               platform::AppServices& services) {
    platform::SceneObject& object = systems.CreateChild("ThemeSystem");
    installer.Add(object.AddComponent<themes::ThemeSystem>(themes::LoadThemeAssets(_assetsDir)));
    // This listener and the next follow the same theme item, so the camera's background and the
    // window around the layout change together.
    object.AddComponent<themes::CameraListener>(engine.MainCamera(), themes::ThemeEnum::BackGround);
    object.AddComponent<WindowBackground>(services);
}

// The rate-me flow, the update prompt and the reminders, on the desktop's stored notifications.
void StartupScene::BuildRetention(platform::SceneObject& systems, SystemInstaller& installer,
                                  platform::Container& container) {
    // Made in the constructor, so it exists by now; binding the interface keeps the stored
    // implementation out of the retention systems.
    container.Bind<platform::LocalNotifications>(*_notifications);
    installer.Add(systems.CreateChild("RateMeSystem").AddComponent<retention::RateMeSystem>());
    installer.Add(systems.CreateChild("UpdateAppSubSystem").AddComponent<retention::UpdateAppSubSystem>());
    installer.Add(systems.CreateChild("LocalNotificationSystem").AddComponent<retention::LocalNotificationSystem>());
}

// Lets RunGame() deliver the action of a clicked reminder before the app's loop starts.
platform::LocalNotifications& StartupScene::Notifications() const { return *_notifications; }

// Sign-in, score submission and the name filter on the game services.
void StartupScene::BuildLeaderBoards(platform::SceneObject& systems, SystemInstaller& installer, platform::Container& container) {
    // Not null here: the constructor has settled on the caller's services or its own before
    // building the systems.
    container.Bind<platform::GameServices>(*_gameServices);
    installer.Add(systems.CreateChild("AuthenSubSystem").AddComponent<leaderboard::AuthenSubSystem>());
    installer.Add(systems.CreateChild("LeaderBoardSubSystem").AddComponent<leaderboard::LeaderBoardSubSystem>());
    installer.Add(systems.CreateChild("BlackListSubSystem")
                      .AddComponent<leaderboard::BlackListSubSystem>(leaderboard::BlackListAsset::Load(_assetsDir)));
}

// Called by RunGame() once the scene is complete. Both components get the engine through their
// constructors and share one object: one is the built-in player, the other taps through the
// windows around a game.
void StartupScene::AddAutoPlayer() {
    platform::SceneObject& player = _engine.Canvas().CreateChild("AutoPlayer");
    player.AddComponent<board_view::AutoPlayer>(_engine);
    player.AddComponent<AutoplayNavigator>(_engine);
}

void StartupScene::AddFpsCounter(platform::SceneObject& canvas) {
    platform::SceneObject& overlay = canvas.CreateChild("FPSCounter");
    overlay.SetLocalPosition({200, 462, 0});
    overlay.AddComponent<platform::RectTransform>(platform::Vec2{120, 30});
    // Starts empty and in the green of a good rate; the first measurement sets both the text and
    // the colour.
    auto& text = overlay.AddComponent<platform::Text>("", 20, platform::Color::Hex(0x2E9E48), platform::TextAlign::Right);
    // The counter keeps a pointer to the label, which sits on the same object.
    overlay.AddComponent<FPSCounter>(text);
}

}  // namespace blocks::boot
