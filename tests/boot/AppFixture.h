#pragma once
// The whole application in-process: the start-up scene on a headless engine with the fixed
// 60 Hz clock, a settings database in a fresh folder, and helpers that drive it the way a
// player does (taps on named objects, the back key) and read what is stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "boot/StartupScene.h"
#include "data/Data.h"
#include "data/records/BlocksRecords.h"
#include "gui/GUI.h"
#include "platform/app/App.h"
#include "platform/app/AppServices.h"
#include "platform/app/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/SqliteSettingsStore.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Camera.h"
#include "screens/Game.h"
#include "board_view/LattisView.h"
#include "puzzle/LattisGame.h"
#include "puzzle/Random.h"

namespace blocks::boot::testing {

class AppTest : public ::testing::Test {
protected:
    static constexpr int kPatience = 900;  // frames any expected change may take

    void SetUp() override {
        // A parameterised test's name holds a slash, which would leave the parent folder behind.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        folder = std::filesystem::temp_directory_path() / ("blocks_app_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        puzzle::Random::Seed(7);
    }
    void TearDown() override {
        Stop();
        std::filesystem::remove_all(folder);
    }

    // Stored settings written before the start, as an earlier run would have left them.
    void StoreBeforeStart(const std::string& key, const std::string& value) {
        platform::ManualWallClock clock;
        platform::SqliteSettingsStore store(platform::SqliteDatabase::Open(folder, clock));
        store.Write(key, value);
        ASSERT_TRUE(store.Flush());
    }
    // A player who has started the game before and seen its first-open tutorial.
    void ReturningPlayer() {
        StoreBeforeStart("UserInit", R"({"isInited": true})");
        StoreBeforeStart("Blocks_UserTutorial", R"([{"id": "classic", "finished": true}])");
    }
    // What another connection reads from the database right now: only committed writes.
    std::string StoredValue(const std::string& key) {
        platform::ManualWallClock clock;
        platform::SqliteSettingsStore store(platform::SqliteDatabase::Open(folder, clock));
        return store.Read(key);
    }
    std::optional<data::UserBlocks> StoredBlocks() {
        std::string text = StoredValue("Blocks_UserBlocks");
        if (text.empty()) return std::nullopt;
        return json::To<data::UserBlocks>(text);
    }

    // With `drawn`, the engine is that of a headless app, whose frames can be drawn and saved.
    void Start(bool drawn = false) {
        if (drawn) {
            platform::AppOptions headless;
            headless.headless = true;
            headless.version = "1.0.0";
            app = std::make_unique<platform::App>(headless);
            engine = &app->GetEngine();
            services = &app->Services();
        } else {
            ownEngine = std::make_unique<platform::Engine>();
            ownServices = std::make_unique<platform::AppServices>(*ownEngine, "1.0.0");
            engine = ownEngine.get();
            services = ownServices.get();
        }
        if (audio) engine->Injector().Bind<platform::AudioOutput>(*audio);
        StartupOptions options;
        options.common.dataDir = folder.string();
        options.common.assetsDir = BLOCKS_ASSETS_DIR;
        options.demoAds = demoAds;
        options.common.remoteConfig = remoteConfig;
        options.gameServices = gameServices;
        scene = std::make_unique<StartupScene>(*engine, *services, options);
    }
    // Ends the run without any shutdown work, as a killed process would.
    void Stop() {
        scene.reset();
        ownServices.reset();
        ownEngine.reset();
        app.reset();
        services = nullptr;
        engine = nullptr;
    }

    void Frames(int count) { engine->StepFrames(count); }
    bool StepUntil(const std::function<bool()>& condition, int patience = kPatience) {
        for (int frame = 0; frame < patience; ++frame) {
            if (condition()) return true;
            engine->Step();
        }
        return condition();
    }

    // For what another thread brings (a configuration fetch): frames are stepped, each giving
    // the worker a millisecond, until the condition holds; the patience only bounds a failure.
    bool StepUntilFromWorker(const std::function<bool()>& condition, int patience = 10'000) {
        for (int frame = 0; frame < patience; ++frame) {
            if (condition()) return true;
            engine->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    // Draws a frame of a drawn run (Start(true)); with BLOCKS_WRITE_SCREENSHOTS=1 it is also
    // written to docs/screenshots/NAME.
    void Snapshot(const std::string& name) {
        app->RunFrame();
        const char* write = std::getenv("BLOCKS_WRITE_SCREENSHOTS");
        if (!write || std::string(write) != "1") return;
        auto path = std::filesystem::path(BLOCKS_SOURCE_DIR) / "docs/screenshots" / name;
        EXPECT_TRUE(app->SaveScreenshot(path.string())) << path;
    }

    gui::GUI& Gui() { return scene->Gui(); }
    template <class T>
    T* Shown() {
        auto builder = Gui().Showing<T>();
        return builder ? builder->Window() : nullptr;
    }
    // Shown and settled: its show transition has ended (its animator rests in "Shown").
    template <class T>
    T* WaitShown() {
        auto settled = [this] {
            auto builder = Gui().Showing<T>();
            T* window = builder ? builder->Window() : nullptr;
            if (!window) return false;
            platform::Animator* animator = window->Animator();
            return (!animator || animator->CurrentStateName() == "Shown") &&
                   !Gui().template FindGroupBy<T>().InTransition();
        };
        return StepUntil(settled) ? Shown<T>() : nullptr;
    }
    template <class T>
    bool WaitGone() {
        return StepUntil([this] { return Shown<T>() == nullptr; });
    }

    // Places the first waiting piece that fits at the first cell where it fits.
    static bool PlaceFirstFit(puzzle::LattisGame& lattis) {
        for (int slot = 0; slot < puzzle::LattisGame::NUM_NEXT_BLOCK; ++slot) {
            auto& piece = lattis.NextGeometricAt(slot);
            if (piece.removed) continue;
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    if (!lattis.board.CanInsert(piece, x, y)) continue;
                    puzzle::InsertCommand command(slot, x, y);
                    lattis.Execute(command);
                    return true;
                }
            }
        }
        return false;
    }

    // The game of the game screen shown now; none without one.
    puzzle::LattisGame* Running() {
        screens::Game* game = Shown<screens::Game>();
        return game && game->_lattisView ? game->_lattisView->Game() : nullptr;
    }

    platform::SceneObject* Find(const std::string& path) { return engine->Canvas().Find(path); }
    // Down and up over the object's centre, a frame apart, then a frame for the tap to act.
    void Tap(platform::SceneObject& object) { engine->Tap(object); }
    void Tap(const std::string& path) {
        platform::SceneObject* object = Find(path);
        ASSERT_NE(object, nullptr) << path;
        Tap(*object);
    }
    // A press of the back key, then the half second in which the window manager ignores it.
    void Back() {
        engine->PressBack();
        Frames(30);
    }

    std::filesystem::path folder;
    std::string demoAds;  // how the demo ad network behaves (the --demo-ads words)
    std::unique_ptr<platform::RecordingAudio> audio;  // set before Start to hear what the game plays
    std::string remoteConfig;  // a parameters document, as --remote-config names it
    platform::GameServices* gameServices = nullptr;  // instead of the local game services
    std::unique_ptr<platform::App> app;
    std::unique_ptr<platform::Engine> ownEngine;
    std::unique_ptr<platform::AppServices> ownServices;
    platform::Engine* engine = nullptr;
    platform::AppServices* services = nullptr;
    std::unique_ptr<StartupScene> scene;
};

}  // namespace blocks::boot::testing
