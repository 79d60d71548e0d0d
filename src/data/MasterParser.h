#pragma once
// A registry document read key by key: one field per data key, in registration order,
// named as the key. A key the document lacks (or holds unreadably) stays empty.
#include <optional>
#include <string_view>
#include <vector>

#include "data/records/AdsRecords.h"
#include "data/records/AuthenRecords.h"
#include "data/records/BlocksRecords.h"
#include "data/records/LeaderboardRecords.h"
#include "data/records/LoadingRecords.h"
#include "data/records/NotificationRecords.h"
#include "data/records/RateMeRecords.h"
#include "data/records/SoundRecords.h"
#include "data/records/StatisticsRecords.h"
#include "data/records/TutorialRecords.h"
#include "data/records/UpdateAppRecords.h"
#include "puzzle/Mode.h"

namespace blocks::data {

struct MasterParser {
    // Types are qualified: several fields are named exactly as their record type.
    std::optional<data::UserGDPR> UserGDPR;
    std::optional<data::MasterAds> MasterAds;
    std::optional<std::vector<data::MasterPlacementAds>> MasterPlacementAds;
    std::optional<data::UserInit> UserInit;
    std::optional<data::MasterUpdateApp> MasterUpdateApp;
    std::optional<data::UserUpdateApp> UserUpdateApp;
    std::optional<data::RequestCache> Fundamental_RequestCache;
    std::optional<data::UserProcessUpdateApp> Fundamental_UserProcessUpdateApp;
    std::optional<data::UserSound> Fundamental_Sounds_UserSound;
    std::optional<std::vector<data::MasterLocalNotification>> Fundamental_LocalNotification_MasterLocalNotification;
    std::optional<data::UserAuthen> Fundamental_Authen_UserAuthen;
    std::optional<data::MasterAdmob> Fundamental_Ads_MasterAdmob;
    std::optional<data::UserAds> Fundamental_Ads_UserAds;
    std::optional<data::MasterBlocks> Blocks_MasterBlocks;
    std::optional<std::vector<data::MasterTutorial>> Blocks_MasterTutorial;
    std::optional<data::UserBlocks> Blocks_UserBlocks;
    std::optional<std::vector<data::UserTutorial>> Blocks_UserTutorial;
    std::optional<data::MasterRateMe> Blocks_MasterRateMe;
    std::optional<data::UserRateMe> Blocks_UserRateMe;
    std::optional<std::vector<puzzle::MasterMode>> Blocks_MasterMode;
    std::optional<std::vector<data::MasterLeaderBoard>> Blocks_MasterLeaderBoard;
    std::optional<data::UserStatistics> Blocks_UserStatistics;

    BLOCKS_JSON_FIELDS(UserGDPR, MasterAds, MasterPlacementAds, UserInit, MasterUpdateApp, UserUpdateApp,
                       Fundamental_RequestCache, Fundamental_UserProcessUpdateApp, Fundamental_Sounds_UserSound,
                       Fundamental_LocalNotification_MasterLocalNotification, Fundamental_Authen_UserAuthen,
                       Fundamental_Ads_MasterAdmob, Fundamental_Ads_UserAds, Blocks_MasterBlocks, Blocks_MasterTutorial,
                       Blocks_UserBlocks, Blocks_UserTutorial, Blocks_MasterRateMe, Blocks_UserRateMe, Blocks_MasterMode,
                       Blocks_MasterLeaderBoard, Blocks_UserStatistics)

    // Never throws: a document that does not read logs and gives an empty parser, a key that
    // does not read logs its name and stays empty while the others are read.
    static MasterParser Parse(std::string_view json);

    // Data::Load of every master (or user) field, in registration order.
    void LoadMasterData();
    void InitUserData();
};

}  // namespace blocks::data
