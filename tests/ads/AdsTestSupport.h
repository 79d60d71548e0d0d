/*
 * Gives ad tests a fresh world for each case. The fixture points the static data registry at its
 * own store and clock, then hangs an Analytics component and a recorder under the engine's canvas,
 * so an event logged by the code under test ends up as a line of text the test can compare. Tests
 * add scripted networks to the same canvas, set their readiness and read back what they were asked
 * to show. The registry outlives each fixture, so it is detached again at the end.
 */
#pragma once
// A headless engine with a registry on an in-memory store and a wall clock the test moves,
// an Analytics component that records every event, and scripted ad networks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdNetwork.h"
#include "analytics/Analytics.h"
#include "data/Data.h"
#include "data/records/AdsRecords.h"
#include "platform/app/Engine.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/time/WallClock.h"

namespace blocks::ads::testing {

// Events as "name" or "name|param=value|param=value".
class RecordingAnalytis final : public analytics::BaseAnalytis {
public:
    std::vector<std::string> events;
    void LogEvent(const std::string& name, const std::vector<analytics::AnalyticParameter>& parameters) override {
        // A placement shown by AdMob becomes "interstitial|network=admob|placement=clean_line".
        // Parameters keep the order of the call, so tests can compare the whole line.
        std::string line = name;
        for (const auto& parameter : parameters) line += "|" + parameter.Name + "=" + analytics::ToText(parameter.Value);
        events.push_back(line);
    }
};

// A network whose readiness the test sets; it notes what it is asked to do.
class ScriptedNetwork final : public AdNetwork {
public:
    bool interstitialReady = true;
    bool rewardedReady = true;
    int inits = 0;
    std::vector<std::string> shownPlacements;
    std::vector<RewardedRequest> rewardedShown;

    void Init() override { ++inits; }
    bool InterstitialReady() override { return interstitialReady; }
    void Interstitial(const ads::Interstitial& interstitial) override { shownPlacements.push_back(interstitial.placement); }
    bool RewardedReady() override { return rewardedReady; }
    void Rewarded(const RewardedRequest& rewarded) override { rewardedShown.push_back(rewarded); }
};

class AdsFixture : public ::testing::Test {
protected:
    static constexpr platform::Ticks kHour = 3600 * platform::kTicksPerSecond;

    void SetUp() override {
        // The store and the clock go in before Clear and Init, so that both work on this test's
        // data and time.
        data::Data::UseStore(&store);
        data::Data::UseClock(&clock);
        data::Data::Clear();
        data::Data::Init();
        auto& analyticsObject = engine.Canvas().CreateChild("Analytics");
        analytics = &analyticsObject.AddComponent<analytics::Analytics>();
        recorder = &analyticsObject.AddComponent<RecordingAnalytis>();
        analytics->analytises.push_back(recorder);
        engine.Injector().Bind(*analytics);
    }
    void TearDown() override {
        // The registry is static while the store and the clock are members, so its pointers must
        // be dropped before the fixture dies.
        data::Data::UseStore(nullptr);
        data::Data::UseClock(nullptr);
    }

    // The canvas owns the new component; the reference holds only as long as its object stays in
    // the scene.
    template <class Network = ScriptedNetwork>
    Network& AddNetwork(const std::string& name) {
        return engine.Canvas().CreateChild(name).AddComponent<Network>();
    }
    static data::MasterPlacementAds Placement(const std::string& id, bool enable, int interval) {
        data::MasterPlacementAds placement;
        placement.id = id;
        placement.enable = enable;
        placement.interval = interval;
        return placement;
    }
    data::UserAds& User() { return *data::Data::Get<data::UserAds>(); }
    data::MasterAds& Master() { return *data::Data::Get<data::MasterAds>(); }

    platform::MemorySettingsStore store;
    platform::ManualWallClock clock{63'900'000'000 * platform::kTicksPerSecond};  // a day in 2025
    platform::Engine engine;
    // Both point at components owned by the engine and are null until SetUp has run.
    analytics::Analytics* analytics = nullptr;
    RecordingAnalytis* recorder = nullptr;
};

}  // namespace blocks::ads::testing
