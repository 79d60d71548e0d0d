/*
 * Gives the data tests a fixture that points the static Data registry at its own store and clock,
 * and the list of user keys to compare with.
 */
#pragma once
// A registry on an in-memory store and a fixed clock, rebuilt for every test.
#include <gtest/gtest.h>

#include "data/Data.h"
#include "platform/storage/MemorySettingsStore.h"

namespace blocks::data::testing {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Data::UseStore(&store);
        Data::UseClock(&clock);
        Data::Clear();
        Data::Init();
    }
    void TearDown() override {
        // The registry is static and outlives the fixture, so its pointers are reset before these
        // members are destroyed.
        Data::UseStore(nullptr);
        Data::UseClock(nullptr);
    }

    platform::MemorySettingsStore store;
    platform::ManualWallClock clock;
};

// In registration order; sort before comparing with stored rows.
inline const std::vector<std::string> kUserKeys = {
    "UserGDPR", "UserInit", "UserUpdateApp", "Fundamental_RequestCache", "Fundamental_UserProcessUpdateApp",
    "Fundamental_Sounds_UserSound", "Fundamental_Authen_UserAuthen", "Fundamental_Ads_UserAds",
    "Blocks_UserBlocks", "Blocks_UserTutorial", "Blocks_UserRateMe", "Blocks_UserStatistics"};

}  // namespace blocks::data::testing
