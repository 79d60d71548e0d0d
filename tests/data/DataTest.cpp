/*
 * Exercises the static Data registry directly: its key table, typed lookup, loading from JSON
 * text, and saving to an in-memory store. A record changes in memory first and reaches the store
 * through a save, which works on whole keys rather than on single list elements. Several tests
 * play a restart by calling Clear, Init and LoadUser in that order, which empties the registry
 * while the store keeps its rows. The later tests feed damaged text and check how far the harm
 * spreads: to one saved game, to one key, but not to its neighbours.
 */
#include "data/Data.h"

#include <gmock/gmock.h>

#include "DataTestSupport.h"
#include "data/MasterParser.h"
#include "log/Log.h"

namespace blocks::data {
namespace {

using ::testing::ElementsAreArray;
using testing::kUserKeys;

class DataTest : public testing::RegistryTest {};

TEST_F(DataTest, InitRegistersTheKeyTableInOrder) {
    // Order matters to this matcher. The 22 keys divide into 10 master and 12 user keys.
    EXPECT_THAT(Data::Keys(), ElementsAreArray({
        "UserGDPR", "MasterAds", "MasterPlacementAds", "UserInit", "MasterUpdateApp", "UserUpdateApp",
        "Fundamental_RequestCache", "Fundamental_UserProcessUpdateApp", "Fundamental_Sounds_UserSound",
        "Fundamental_LocalNotification_MasterLocalNotification", "Fundamental_Authen_UserAuthen",
        "Fundamental_Ads_MasterAdmob", "Fundamental_Ads_UserAds", "Blocks_MasterBlocks", "Blocks_MasterTutorial",
        "Blocks_UserBlocks", "Blocks_UserTutorial", "Blocks_MasterRateMe", "Blocks_UserRateMe", "Blocks_MasterMode",
        "Blocks_MasterLeaderBoard", "Blocks_UserStatistics"}));
    EXPECT_TRUE(Data::Find(typeid(puzzle::MasterMode))->iMaster);
    EXPECT_TRUE(Data::Find(typeid(puzzle::MasterMode))->isList);
    EXPECT_EQ(Data::MasterKeys().size(), 10u);
    EXPECT_FALSE(Data::Find(typeid(UserAds))->iMaster);
}

TEST_F(DataTest, LoadReplacesTheWholeRecordAndAnEmptyValueChangesNothing) {
    auto* ads = Data::Get<UserAds>();
    ads->sessionCount = 5;
    ads->newgameCount = 3;
    // Empty text is a no-op: the record keeps its address and its values.
    Data::Load("Fundamental_Ads_UserAds", "");
    EXPECT_EQ(Data::Get<UserAds>(), ads);
    EXPECT_EQ(ads->sessionCount, 5);

    // Loading does not merge. newgameCount was 3 and is absent here, so it falls back to 0, while
    // the unknown member is skipped without spoiling the rest.
    Data::Load("Fundamental_Ads_UserAds", R"({"sessionCount":1,"unknownMember":[1,2]})");
    EXPECT_EQ(Data::Get<UserAds>()->sessionCount, 1);
    EXPECT_EQ(Data::Get<UserAds>()->newgameCount, 0) << "a field absent from the text takes the type's default";
}

TEST_F(DataTest, GetByIdCreatesAMissingRecordOnceAndLogsIt) {
    log::Capture capture;
    // A lookup by id has a side effect: an unknown id adds a default record carrying that id. The
    // second lookup must return the same object, so there is one record and one log line.
    auto& created = Data::Get<puzzle::MasterMode>("x");
    EXPECT_EQ(created.id, "x");
    EXPECT_EQ(created.Easy, 100);
    EXPECT_EQ(&Data::Get<puzzle::MasterMode>("x"), &created);
    EXPECT_EQ(Data::Alls<puzzle::MasterMode>().size(), 1u);
    EXPECT_EQ(capture.Count("Create New Data MasterMode - ID x"), 1u);
}

TEST_F(DataTest, SavingAListElementWritesNothingButSavingTheListTypeWritesTheArray) {
    auto& tutorial = Data::Get<UserTutorial>("classic");
    tutorial.finished = true;
    // The key holds the list, not this element, so saving the element matches no key and does not
    // even flush. A change to an element is stored by saving its type, as below.
    Data::Save(tutorial);
    EXPECT_TRUE(store.Stored().empty());
    EXPECT_EQ(store.FlushCount(), 0);

    Data::Save<UserTutorial>();
    EXPECT_EQ(store.Stored().at("Blocks_UserTutorial"), R"([{"finished":true,"id":"classic"}])");
}

TEST_F(DataTest, SaveStoresTheKeyHoldingThatVeryObject) {
    auto* sound = Data::Get<UserSound>();
    sound->enableSFX = true;
    // The key is found by the object's address, not by its type or content, and just that key is
    // written.
    Save(*sound);
    EXPECT_EQ(store.Stored().at("Fundamental_Sounds_UserSound"), R"({"enableBGM":true,"enableSFX":true})");
    EXPECT_EQ(store.Stored().size(), 1u);

    UserSound copy = *sound;
    Data::Save(copy);
    // The count is still 1 from the save above, so the copy caused no second flush.
    EXPECT_EQ(store.FlushCount(), 1) << "an equal record that the registry does not hold is not saved";
}

TEST_F(DataTest, SaveAllWritesExactlyTheUserKeysInOneFlush) {
    // Puts a master record into the registry, so that the comparison would fail if SaveAll wrote
    // master keys as well.
    Data::Get<MasterTutorial>("classic");
    Data::SaveAll();
    std::vector<std::string> stored;
    for (auto& [key, value] : store.Stored()) stored.push_back(key);
    std::vector<std::string> expected = kUserKeys;
    // The rows come back sorted by key, while the expected list is in registration order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(store.FlushCount(), 1);
}

TEST_F(DataTest, EnumerationsAreStoredByMemberName) {
    // The member's spelling is part of the stored format: renaming it would make rows written
    // earlier unreadable.
    Data::Get<UserRateMe>()->UserEnjoying = UserEnjoying::Greate;
    Data::Save<UserRateMe>();
    const auto& text = store.Stored().at("Blocks_UserRateMe");
    EXPECT_THAT(text, ::testing::HasSubstr(R"("UserEnjoying":"Greate")"));

    // Plays a restart, so the value checked next must have been parsed back from the stored name.
    Data::Clear();
    Data::Init();
    Data::LoadUser();
    EXPECT_EQ(Data::Get<UserRateMe>()->UserEnjoying, UserEnjoying::Greate);
}

TEST_F(DataTest, RegisteringAKeyAgainReplacesItInPlace) {
    UserSound quiet;
    quiet.enableBGM = false;
    // Puts a record of another type under an existing key. The key keeps its first place and the
    // count stays 22, but looking up UserSound now leads to UserGDPR, although the sound key was
    // registered for that type too.
    Data::Regis<UserSound>("UserGDPR", quiet, &Parse<UserSound>);
    EXPECT_EQ(Data::Keys().front(), "UserGDPR");
    EXPECT_EQ(Data::Keys().size(), 22u);
    EXPECT_EQ(Data::Find(typeid(UserSound))->key, "UserGDPR");
}

TEST_F(DataTest, LoadOfAValueForAnUnregisteredTypeLogsAndChangesNothing) {
    Data::Clear();
    log::Capture capture;
    // This form of Load finds its key by type. With the registry cleared there is none, and the
    // call must not register one.
    Data::Load(std::optional<MasterAds>(MasterAds{}));
    EXPECT_TRUE(capture.Contains("Not found type MasterAds"));
    EXPECT_TRUE(Data::Keys().empty());
}

TEST_F(DataTest, AFailedSaveKeepsTheRecordAndTheNextSaveStoresIt) {
    store.FailWrites(true);
    log::Capture capture;
    Data::Get<UserAds>()->sessionCount = 4;
    Data::Save<UserAds>();
    EXPECT_TRUE(capture.Contains("Saving user data failed"));
    EXPECT_TRUE(store.Stored().empty());

    store.FailWrites(false);
    // Saving a different record also stores UserAds, so a failed write stays due and goes out with
    // the next save that succeeds.
    Data::Save<UserSound>();
    EXPECT_EQ(store.Stored().at("Fundamental_Ads_UserAds"), R"({"endgameCount":0,"firstOpen":0,"interstitialCount_V2":0,"newgameCount":0,"rewardVideoCount":0,"sessionCount":4})");
}

TEST_F(DataTest, ASavedGameComesBackFromTheStoreWithItsBoardAndSlots) {
    puzzle::LattisGame::RawData saved;
    saved.modeId = "border";
    saved.score = 42;
    saved.board.SetupBoard(puzzle::Shape::QUAD);
    saved.board.values.Set(1, 6, 7);
    for (int slot = 0; slot < 3; ++slot) {
        puzzle::NextGeometric piece;
        // The slot number is built into the cells, so swapped slots would be noticed: slot 1 holds
        // rows 2,0 and 2,2 and is also the one marked as removed.
        piece.values = puzzle::Grid{{slot + 1, 0}, {slot + 1, slot + 1}};
        piece.removed = slot == 1;
        saved.nextGeometrics.push_back(piece);
    }
    auto* blocks = Data::Get<UserBlocks>();
    blocks->backupGame = saved;
    blocks->SetHightScore("border", 90);
    Save(*blocks);

    // Empties the registry and reads the store again; saved stays untouched as the value to
    // compare with.
    Data::Clear();
    Data::Init();
    Data::LoadUser();
    auto& loaded = Data::Get<UserBlocks>()->backupGame;
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->modeId, "border");
    EXPECT_EQ(loaded->score, 42);
    EXPECT_EQ(loaded->board.values, saved.board.values);
    EXPECT_EQ(loaded->board.shape, puzzle::Shape::QUAD);
    ASSERT_EQ(loaded->nextGeometrics.size(), 3u);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(loaded->nextGeometrics[slot].values, saved.nextGeometrics[slot].values) << slot;
        EXPECT_EQ(loaded->nextGeometrics[slot].removed, slot == 1) << slot;
    }
    EXPECT_EQ(Data::Get<UserBlocks>()->HightScore("border"), 90);
}

// The saved game is dropped by itself. The high score and total stored in the same value must
// survive, so the record is not refused as a whole.
TEST_F(DataTest, ADamagedSavedGameIsDroppedWhileTheScoresStoredWithItLoad) {
    std::string board8 = "[[0,0,0,0,0,0,0,0]";
    for (int row = 1; row < 8; ++row) board8 += ",[0,0,0,0,0,0,0,0]";
    board8 += "]";
    const std::string slot = R"({"encodeValues":[[1]],"removed":false})";
    const std::string slots3 = "[" + slot + "," + slot + "," + slot + "]";
    struct Case {
        const char* name;
        std::string board;
        std::string slots;
    };
    const Case cases[] = {
        {"ragged_rows", "[[0,0],[0]]", slots3},
        {"cell_outside_the_kinds", board8.substr(0, board8.size() - 3) + "12]]", slots3},
        {"empty_grid", "[]", slots3},
        {"rows_not_an_array", R"("x")", slots3},
        {"piece_cell_outside_the_kinds", board8, R"([{"encodeValues":[[-2]],"removed":false},)" + slot + "," + slot + "]"},
        {"board_not_8x8", "[[0,0],[0,0]]", slots3},
        {"two_slots", board8, "[" + slot + "," + slot + "]"},
        {"piece_without_cells", board8, R"([{"encodeValues":[[0]],"removed":false},)" + slot + "," + slot + "]"},
        {"piece_wider_than_board", board8, R"([{"encodeValues":[[1,1,1,1,1,1,1,1,1]],"removed":false},)" + slot + "," + slot + "]"},
    };
    // The first cases break the grids themselves; the later ones have readable grids that make no
    // playable game: a 2x2 board, two slots instead of three, a piece with no filled cell, and a
    // piece 9 cells wide for a board of 8.
    for (const auto& testCase : cases) {
        log::Capture log;
        store.Write("Blocks_UserBlocks", R"({"Records":[{"modeId":"classic","hightScore":77}],"backupGame":{"modeId":"classic","board":{"encodeValues":)" +
                                             testCase.board + R"(,"shape":"FULL"},"nextGeometrics":)" + testCase.slots +
                                             R"(},"totalScore":300})");
        Data::Clear();
        Data::Init();
        Data::LoadUser();
        auto* blocks = Data::Get<UserBlocks>();
        EXPECT_FALSE(blocks->backupGame) << testCase.name;
        EXPECT_EQ(blocks->HightScore("classic"), 77) << testCase.name;
        EXPECT_EQ(blocks->totalScore, 300) << testCase.name;
        EXPECT_TRUE(log.Contains("is damaged and is dropped")) << testCase.name;
        // This message would mean that the whole key was refused, which would have lost the scores
        // too.
        EXPECT_FALSE(log.Contains("Stored value of Blocks_UserBlocks cannot be read")) << testCase.name;
    }
}

struct HostileValue {
    const char* name;
    friend void PrintTo(const HostileValue& value, std::ostream* out) { *out << value.name; }
    std::string key;
    std::string value;
};

class HostileStoredValueTest : public DataTest, public ::testing::WithParamInterface<HostileValue> {};

// Each value spoils one key, and the same checks run for all of them, so those about untouched
// keys hold trivially.
TEST_P(HostileStoredValueTest, KeepsTheDefaultOfThatKeyAndNamesItWhileOtherKeysLoad) {
    store.Write(GetParam().key, GetParam().value);
    // Both members differ from the type's defaults, so the checks below can pass only if this row
    // was really loaded.
    store.Write("Fundamental_Sounds_UserSound", R"({"enableSFX":true,"enableBGM":false})");
    store.Flush();

    log::Capture capture;
    Data::LoadUser();
    EXPECT_TRUE(capture.Contains("Stored value of " + GetParam().key + " cannot be read"));
    EXPECT_EQ(Data::Get<UserAds>()->sessionCount, 0);
    EXPECT_TRUE(Data::Alls<UserTutorial>().empty());
    EXPECT_TRUE(Data::Get<UserSound>()->enableSFX);
    EXPECT_FALSE(Data::Get<UserSound>()->enableBGM);
}

// 4294967296 is 2 to the power of 32 and would wrap to 0 in 32 bits, which equals the default;
// there the log line is what tells refusal from wrapping. The nesting is 5000 arrays deep, and the
// oversized text carries 2097152 letters.
const HostileValue kHostileValues[] = {
    {"malformed", "Fundamental_Ads_UserAds", R"({"sessionCount":)"},
    {"wrong_member_type", "Fundamental_Ads_UserAds", R"({"sessionCount":"many"})"},
    {"out_of_range", "Fundamental_Ads_UserAds", R"({"sessionCount":4294967296})"},
    {"array_for_record", "Fundamental_Ads_UserAds", "[]"},
    {"deep_nesting", "Fundamental_Ads_UserAds", std::string(5000, '[') + std::string(5000, ']')},
    {"oversized", "Fundamental_Ads_UserAds", R"({"x":")" + std::string(2 << 20, 'a') + R"("})"},
    {"null_for_list", "Blocks_UserTutorial", "null"},
    {"record_for_list", "Blocks_UserTutorial", R"({"id":"classic"})"},
    {"unknown_enum_member", "Blocks_UserRateMe", R"({"UserEnjoying":"Wonderful"})"},
};

INSTANTIATE_TEST_SUITE_P(Values, HostileStoredValueTest, ::testing::ValuesIn(kHostileValues),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataTest, ParserLeavesOutKeysThatDoNotReadAndAppliesOnlyItsKind) {
    log::Capture capture;
    auto parser = MasterParser::Parse(R"({
        "MasterAds": {"NoneInterstitial": "two"},
        "MasterUpdateApp": {"latestVersion": "2.0.0"},
        "Blocks_MasterTutorial": null,
        "Fundamental_Sounds_UserSound": {"enableSFX": true},
        "NotAKey": 1})");
    EXPECT_TRUE(capture.Contains("MasterAds cannot be read"));
    // A key that cannot be read, or is null where a list is needed, leaves its member empty, and
    // loading skips it.
    EXPECT_FALSE(parser.MasterAds);
    EXPECT_FALSE(parser.Blocks_MasterTutorial);

    // Gives the list one record, so that wrongly applying the null value would show as a changed
    // count.
    Data::Get<MasterTutorial>("classic");
    parser.LoadMasterData();
    EXPECT_EQ(Data::Get<MasterUpdateApp>()->latestVersion, "2.0.0");
    EXPECT_EQ(Data::Alls<MasterTutorial>().size(), 1u);
    EXPECT_FALSE(Data::Get<UserSound>()->enableSFX) << "master loading skips user keys";
    // The same parser holds both kinds; user records are applied by this separate call.
    parser.InitUserData();
    EXPECT_TRUE(Data::Get<UserSound>()->enableSFX);
}

}  // namespace
}  // namespace blocks::data
