#include "leaderboard/BlackListAsset.h"

#include <gtest/gtest.h>

#include "../platform_storage/TempDir.h"

namespace blocks::leaderboard {
namespace {

// The game reads the built asset, the score service the lists themselves: both agree only
// while the shipped asset is what the shipped lists build.
TEST(BlackListAssetTest, TheShippedAssetHoldsWhatTheShippedListsBuild) {
    const std::filesystem::path shipped = BLOCKS_ASSETS_DIR;
    blocks::testing::TempDir folder("blocks-blacklist-");
    BlackListAsset asset;
    for (const auto& list : {asset.rawBlacklist, asset.rawWhiteList})
        std::filesystem::copy_file(shipped / list, folder.Path() / list);
    ASSERT_TRUE(asset.Build(folder.Path()));

    auto built = BlackListAsset::Load(folder.Path());
    auto packaged = BlackListAsset::Load(shipped);
    ASSERT_TRUE(built && packaged);
    EXPECT_EQ(packaged->blacklistPattern, built->blacklistPattern) << "run build-blacklist after changing a list";
    EXPECT_EQ(packaged->whiteListPattern, built->whiteListPattern) << "run build-blacklist after changing a list";
}

}  // namespace
}  // namespace blocks::leaderboard
