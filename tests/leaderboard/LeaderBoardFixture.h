#pragma once
// Sign-in and score submission on a headless engine with a recording game-services fake, the
// registry on an in-memory store and the services' dependency check answered by the test.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FakeGameServices.h"
#include "data/Data.h"
#include "data/records/AuthenRecords.h"
#include "data/records/BlocksRecords.h"
#include "data/records/LeaderboardRecords.h"
#include "leaderboard/AuthenSubSystem.h"
#include "leaderboard/LeaderBoardSubSystem.h"
#include "platform/app/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/services/remote_config/ServiceDependencies.h"
#include "platform/storage/MemorySettingsStore.h"

namespace blocks::leaderboard::testing {

using Entries = std::vector<std::pair<std::string, int>>;

class LeaderBoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        data::Data::UseStore(&store);
        data::Data::Clear();
        data::Data::Init();
        AddBoards();
        engine.Injector().Bind<platform::GameServices>(services);
        engine.Injector().Bind<platform::ServiceDependencies>(dependencies);
    }
    void TearDown() override { data::Data::UseStore(nullptr); }

    static void AddBoards() {
        for (const char* mode : {"classic", "border", "limit", "faster", "total"}) {
            data::MasterLeaderBoard record;
            record.id = mode;
            record.leaderBoardId = std::string("board_") + mode;
            data::Data::Alls<data::MasterLeaderBoard>().push_back(record);
        }
    }
    // Both subsystems in the scene; they start with the next frame.
    void StartSystems() {
        systems = &engine.Canvas().CreateChild("Systems");
        authen = &systems->CreateChild("AuthenSubSystem").AddComponent<AuthenSubSystem>();
        board = &systems->CreateChild("LeaderBoardSubSystem").AddComponent<LeaderBoardSubSystem>();
        engine.Injector().Bind(*authen);
        engine.Injector().Bind(*board);
        engine.Injector().InjectInto(*systems);
        engine.Step();
    }
    // The next run, on what this one stored: the systems go, the registry is read back from
    // the store, and `newClient` (nobody signed in) is bound before the systems start again.
    void Restart(const std::function<void()>& newClient) {
        systems->Destroy();
        engine.Step();
        data::Data::Clear();
        data::Data::Init();
        AddBoards();
        data::Data::LoadUser();
        newClient();
        StartSystems();
    }
    void Restart() {
        Restart([this] {
            services.SignOut();
            services.reports.clear();
            services.names.clear();
        });
    }
    // The dependency check answers; the client is set up at once.
    void DependenciesReady() {
        dependencies.Update();
        engine.Step();
    }
    void Frames(int count = 2) { engine.StepFrames(count); }

    data::UserAuthen& Authen() { return *data::Data::Get<data::UserAuthen>(); }
    data::UserBlocks& Blocks() { return *data::Data::Get<data::UserBlocks>(); }
    data::RequestCache& Cache() { return *data::Data::Get<data::RequestCache>(); }
    template <class T>
    T Stored(const char* key) {
        return json::To<T>(store.Stored().at(key));
    }
    Entries StoredCache() {
        Entries entries;
        for (const auto& entry : Stored<data::RequestCache>("Fundamental_RequestCache").submitScores)
            entries.emplace_back(entry.mode, entry.score);
        return entries;
    }
    void CacheBeforeStart(const Entries& entries) {
        for (const auto& [mode, score] : entries) Cache().submitScores.push_back({score, mode});
        data::Data::Save(Cache());
    }

    // The engine goes first, before what its components use.
    platform::MemorySettingsStore store;
    FakeGameServices services;
    platform::LocalServiceDependencies dependencies;
    platform::LocalServiceDependencies failingDependencies{false};
    platform::Engine engine;
    platform::SceneObject* systems = nullptr;
    AuthenSubSystem* authen = nullptr;
    LeaderBoardSubSystem* board = nullptr;
};

}  // namespace blocks::leaderboard::testing
