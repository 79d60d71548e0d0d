#pragma once
// The registry on an in-memory store, rebuilt for every test, with the shipped master
// document applied so modes and tutorials are the game's own.
#include <gtest/gtest.h>

#include "data/Data.h"
#include "data/DataBehaviour.h"
#include "data/MasterParser.h"
#include "platform/storage/MemorySettingsStore.h"

namespace blocks::boot::testing {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        data::Data::UseStore(&store);
        data::Data::UseAssetsDir(BLOCKS_ASSETS_DIR);
        data::Data::Clear();
        data::Data::Init();
        if (auto master = data::ReadShippedDocument(data::Data::PathDefaultMaster())) {
            data::MasterParser::Parse(*master).LoadMasterData();
        }
    }
    void TearDown() override { data::Data::UseStore(nullptr); }

    platform::MemorySettingsStore store;
};

}  // namespace blocks::boot::testing
