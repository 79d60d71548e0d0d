/*
 * Drives simulated starts of the game through DataBehaviour and checks what ends up in the static
 * Data registry, in the settings store and in the log. StartGame builds the behaviour with a
 * document reader that notes the file names it is asked for and can swap their text. Remote values
 * travel in two steps: Answer queues them in the scripted client, and a later Update of the
 * behaviour lets them reach the registry. Registry and store belong to the whole test, not to one
 * behaviour, so calling StartGame twice plays a first and a second start on the same stored rows.
 */
#include "data/DataBehaviour.h"

#include <gmock/gmock.h>

#include "DataTestSupport.h"
#include "data/Data.h"
#include "data/MasterParser.h"
#include "data/records/BlocksRecords.h"
#include "data/records/LoadingRecords.h"
#include "data/records/TutorialRecords.h"
#include "data/records/UpdateAppRecords.h"
#include "log/Log.h"
#include "puzzle/Mode.h"

namespace blocks::data {
namespace {

using platform::FetchStatus;

// A remote-configuration service whose answers the test decides.
class ScriptedRemoteConfig final : public platform::RemoteConfigClient {
public:
    void SetDefaults(std::map<std::string, std::string> defaults) override { this->defaults = std::move(defaults); }
    // Keeps the callback instead of running it, so a fetch stays open until the test calls Answer
    // and the client delivers. The interval is ignored.
    void Fetch(std::chrono::seconds, std::function<void()> onComplete) override { pending = std::move(onComplete); }
    FetchStatus LastFetchStatus() const override { return status; }
    std::string LastFailureReason() const override { return "scripted"; }
    bool Activate() override {
        // Replaces the whole active set, so a name absent from the last answer is gone after
        // activation. Until this runs, GetString still returns the old values.
        active = fetched;
        return true;
    }
    std::string GetString(const std::string& name) const override {
        auto found = active.find(name);
        // An unknown name reads as an empty string, just like a value that is empty. The recorded
        // defaults are not consulted.
        return found == active.end() ? std::string() : found->second;
    }
    void DeliverCompleted() override {
        // The exchange empties pending before the callback runs, so one fetch completes at most
        // once and a callback that starts another fetch does not have its new callback wiped.
        if (delivered && pending) std::exchange(pending, nullptr)();
    }

    // The fetch answers at the next delivery.
    void Answer(FetchStatus answer, std::map<std::string, std::string> values = {}) {
        // The status is visible at once, while the values wait in fetched for Activate and the
        // callback waits for DeliverCompleted.
        status = answer;
        fetched = std::move(values);
        delivered = true;
    }

    std::map<std::string, std::string> defaults, active, fetched;
    std::function<void()> pending;
    FetchStatus status = FetchStatus::Pending;
    bool delivered = false;
};

// The reader passed to each behaviour captures this fixture, so a behaviour must not outlive the
// test that started it.
class DataBehaviourTest : public testing::RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        Data::UseAssetsDir(BLOCKS_ASSETS_DIR);
    }

    // One start of the game: creation, start and one frame.
    std::unique_ptr<DataBehaviour> StartGame() {
        auto behaviour = std::make_unique<DataBehaviour>(remote, dependencies, [this](const std::string& path) {
            // The name is noted before any replacement is looked up, so documentsRead also lists
            // swapped documents. Matching uses the file name alone, which keeps the tests
            // independent of the assets folder's path.
            documentsRead.push_back(std::filesystem::path(path).filename().string());
            auto replaced = replacedDocuments.find(std::filesystem::path(path).filename().string());
            return replaced != replacedDocuments.end() ? std::optional(replaced->second) : ReadShippedDocument(path);
        });
        behaviour->Start();
        // The dependencies resolve in their own Update, so they go before the behaviour's frame;
        // otherwise IsLoaded could still be false when StartGame returns.
        dependencies.Update();
        behaviour->Update();
        return behaviour;
    }

    ScriptedRemoteConfig remote;
    platform::LocalServiceDependencies dependencies;
    std::vector<std::string> documentsRead;
    std::map<std::string, std::string> replacedDocuments;
};

TEST_F(DataBehaviourTest, FirstStartInstallsTheDefaultUserDocumentAndStoresEveryUserKey) {
    auto behaviour = StartGame();
    EXPECT_TRUE(behaviour->IsUserLoaded());
    EXPECT_TRUE(behaviour->IsLoaded());
    // The matcher checks order as well: the master document is read first, then the user document.
    EXPECT_THAT(documentsRead, ::testing::ElementsAre("DefaultMaster.json", "DefaultUser.json"));
    // Equal sizes mean that no master record was written to the store along with the twelve user
    // keys.
    EXPECT_EQ(store.Stored().size(), testing::kUserKeys.size());
    EXPECT_EQ(store.Stored().at("UserInit"), R"({"isInited":true})");
    EXPECT_EQ(store.FlushCount(), 1);
    EXPECT_TRUE(Data::Get<UserSound>()->enableSFX) << "the shipped user document switches effects on";
}

TEST_F(DataBehaviourTest, SecondStartKeepsWhatTheFirstStoredWithoutReadingTheUserDocument) {
    // The returned behaviour is dropped at once, so what the next start finds comes from the store
    // and the static registry, not from a living object.
    StartGame();
    Data::Get<UserAds>()->sessionCount = 7;
    Data::Save<UserAds>();
    documentsRead.clear();

    StartGame();
    EXPECT_THAT(documentsRead, ::testing::ElementsAre("DefaultMaster.json"));
    EXPECT_EQ(Data::Get<UserAds>()->sessionCount, 7);
}

// One way in which the first-run flag can be lost: no row, a row of the wrong type, or a row that
// says false.
struct LostFlag {
    const char* name;
    friend void PrintTo(const LostFlag& value, std::ostream* out) { *out << value.name; }
    const char* storedFlag;  // nullptr: no "UserInit" row at all
};

class LostFirstRunFlagTest : public DataBehaviourTest, public ::testing::WithParamInterface<LostFlag> {};

// With user rows present but no usable flag, a start must not be taken for a first run that
// overwrites everything. Stored rows win, and the shipped document fills just the gaps, such as
// UserSound here.
TEST_P(LostFirstRunFlagTest, KeepsEveryStoredRecordAndFillsOnlyTheMissingOnes) {
    const std::string blocks = R"({"Records":[{"modeId":"classic","hightScore":90}],"totalScore":512})";
    const std::string tutorial = R"([{"finished":true,"id":"classic"}])";
    store.Write("Blocks_UserBlocks", blocks);
    store.Write("Blocks_UserTutorial", tutorial);
    store.Write("Fundamental_Ads_UserAds", R"({"sessionCount":9})");
    if (GetParam().storedFlag) store.Write("UserInit", GetParam().storedFlag);
    store.Flush();

    log::Capture capture;
    StartGame();
    EXPECT_TRUE(capture.Contains("first-run flag is missing or unreadable"));
    EXPECT_EQ(Data::Get<UserBlocks>()->totalScore, 512);
    EXPECT_EQ(Data::Get<UserBlocks>()->HightScore("classic"), 90);
    EXPECT_TRUE(Data::Get<UserTutorial>("classic").finished);
    EXPECT_EQ(Data::Get<UserAds>()->sessionCount, 9);
    EXPECT_EQ(store.Stored().at("Blocks_UserBlocks"), blocks) << "stored records are not written over";
    EXPECT_EQ(store.Stored().at("Blocks_UserTutorial"), tutorial);
    EXPECT_TRUE(Data::Get<UserSound>()->enableSFX) << "a key with nothing stored comes from the shipped document";
    EXPECT_EQ(store.Stored().at("UserInit"), R"({"isInited":true})");

    // The previous start wrote the flag again, so this one reads no user document. Clearing the
    // list first keeps the earlier reads out of the comparison.
    documentsRead.clear();
    StartGame();
    EXPECT_THAT(documentsRead, ::testing::ElementsAre("DefaultMaster.json"));
    EXPECT_EQ(Data::Get<UserBlocks>()->totalScore, 512);
}

INSTANTIATE_TEST_SUITE_P(Flags, LostFirstRunFlagTest,
                         ::testing::Values(LostFlag{"missing", nullptr}, LostFlag{"unreadable", R"({"isInited":"yes"})"},
                                           LostFlag{"false", R"({"isInited":false})"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataBehaviourTest, AKeyMissingFromTheMasterDocumentKeepsTheTypeDefaults) {
    // The replacement holds a single key. MasterAds and the placements are absent from it, so they
    // show the type's own values: 0 and an empty list.
    replacedDocuments["DefaultMaster.json"] = R"({"MasterUpdateApp":{"latestVersion":"3.1.0"}})";
    StartGame();
    EXPECT_EQ(Data::Get<MasterAds>()->NoneInterstitial, 0);
    EXPECT_TRUE(Data::Alls<MasterPlacementAds>().empty());
    EXPECT_EQ(Data::Get<MasterUpdateApp>()->latestVersion, "3.1.0");
}

TEST_F(DataBehaviourTest, MissingOrBrokenShippedDocumentsLeaveTheDefaultsAndStillSetTheFlags) {
    // Two kinds of damage: text that is not JSON at all, and valid JSON whose top level is an
    // array where an object of keys is needed.
    replacedDocuments["DefaultMaster.json"] = "{ not json";
    replacedDocuments["DefaultUser.json"] = "[]";
    log::Capture capture;
    auto behaviour = StartGame();
    EXPECT_TRUE(behaviour->IsUserLoaded());
    EXPECT_TRUE(Data::Alls<MasterTutorial>().empty());
    // The flag is written even though the user document gave nothing, so the run still counts as
    // initialised.
    EXPECT_EQ(store.Stored().at("UserInit"), R"({"isInited":true})");
    EXPECT_TRUE(capture.Contains("Registry document cannot be read"));
}

TEST_F(DataBehaviourTest, RemoteValuesReplaceMasterRecordsKeyByKeyAndBadOnesKeepTheirRecord) {
    auto behaviour = StartGame();
    // These sizes are asserted first because the checks below compare against them: the tutorials
    // must drop from 2 to 0, while the placements must stay at 7.
    ASSERT_EQ(Data::Alls<MasterTutorial>().size(), 2u);
    ASSERT_EQ(Data::Alls<MasterPlacementAds>().size(), 7u);
    auto shippedAds = Data::Get<MasterAds>()->NoneInterstitial;

    log::Capture capture;
    // Each entry is judged by itself. An empty array is a valid list and clears the tutorials,
    // whereas null is refused and keeps the placements. 2147483648 is one more than a signed
    // 32-bit integer can hold, so the rate-me record is refused whole and nextDay stays 1.
    remote.Answer(FetchStatus::Success, {
        {"MasterAds", R"({"NoneInterstitial":"soon"})"},                 // mistyped
        {"MasterPlacementAds", "null"},                                  // null for a list
        {"MasterUpdateApp", R"({"latestVersion":"9.9.9"})"},
        {"Fundamental_Ads_MasterAdmob", "{"},                            // malformed
        {"Blocks_MasterTutorial", "[]"},
        {"Blocks_MasterRateMe", R"({"score":-5,"nextDay":2147483648})"}, // out of range
        {"Fundamental_Sounds_UserSound", R"({"enableSFX":false})"},      // user keys never come from remote
    });
    behaviour->Update();

    EXPECT_EQ(Data::Get<MasterUpdateApp>()->latestVersion, "9.9.9");
    EXPECT_TRUE(Data::Alls<MasterTutorial>().empty());
    EXPECT_EQ(Data::Get<MasterAds>()->NoneInterstitial, shippedAds);
    EXPECT_EQ(Data::Alls<MasterPlacementAds>().size(), 7u);
    EXPECT_EQ(Data::Get<MasterRateMe>()->nextDay, 1);
    EXPECT_TRUE(Data::Get<UserSound>()->enableSFX);
    for (const char* key : {"MasterAds", "MasterPlacementAds", "Fundamental_Ads_MasterAdmob", "Blocks_MasterRateMe"}) {
        EXPECT_TRUE(capture.Contains(std::string("Remote value of ") + key + " cannot be read")) << key;
    }
    // The behaviour's own master document must follow the accepted value too, not just the typed
    // record in the registry.
    EXPECT_EQ(behaviour->master()["MasterUpdateApp"]["latestVersion"], "9.9.9");
}

TEST_F(DataBehaviourTest, ValuesTheClientAlreadyHoldsApplyAtSetUpAndAFailedFetchChangesNothing) {
    // Filled before the start, this stands for values activated earlier. They replace the two
    // shipped tutorials with one, without any fetch having answered.
    remote.active = {{"Blocks_MasterTutorial", R"([{"id":"border","firstOpenApp":true}])"}};
    auto behaviour = StartGame();
    // The ten master keys are handed over as defaults; user keys are not among them.
    EXPECT_EQ(remote.defaults.size(), 10u);
    EXPECT_EQ(remote.defaults.count("MasterAds"), 1u);
    ASSERT_EQ(Data::Alls<MasterTutorial>().size(), 1u);

    // The failed answer carries an empty list on purpose: if it were applied, the tutorial count
    // would fall from 1 to 0.
    remote.Answer(FetchStatus::Failure, {{"Blocks_MasterTutorial", "[]"}});
    behaviour->Update();
    // Completed means that the fetch has ended, whether it succeeded or failed.
    EXPECT_TRUE(behaviour->IsFetchCompleted());
    EXPECT_EQ(Data::Alls<MasterTutorial>().size(), 1u);
}

TEST_F(DataBehaviourTest, IsLoadedWaitsForTheServiceDependencies) {
    // Built without a reader, so this behaviour uses its own way of reading documents instead of
    // the recording one.
    auto behaviour = std::make_unique<DataBehaviour>(remote, dependencies);
    behaviour->Start();
    // User data is ready right after Start, but IsLoaded also needs the dependencies, which
    // resolve only at their Update.
    EXPECT_TRUE(behaviour->IsUserLoaded());
    EXPECT_FALSE(behaviour->IsLoaded());
    dependencies.Update();
    EXPECT_TRUE(behaviour->IsLoaded());

    // Constructed with false, these dependencies end unresolved, so the behaviour stays unloaded
    // even after their Update, and the reason is logged.
    platform::LocalServiceDependencies unavailable(false);
    log::Capture capture;
    DataBehaviour stranded(remote, unavailable);
    stranded.Start();
    unavailable.Update();
    EXPECT_FALSE(stranded.IsLoaded());
    EXPECT_TRUE(capture.Contains("Could not resolve all Firebase dependencies"));
}


struct RemoteMode {
    const char* name;
    friend void PrintTo(const RemoteMode& value, std::ostream* out) { *out << value.name; }
    // Raw JSON members without braces, spliced in after the id: "Easy":-1 becomes
    // [{"id":"classic","Easy":-1}].
    std::string members;  // of the one "classic" record of the remote value
    bool taken;
};

class RemoteModeTest : public DataBehaviourTest, public ::testing::WithParamInterface<RemoteMode> {};

TEST_P(RemoteModeTest, ANonsensicalModeIsRefusedAndTheShippedModesStay) {
    auto behaviour = StartGame();
    ASSERT_EQ(Data::Alls<puzzle::MasterMode>().size(), 5u);
    log::Capture capture;
    remote.Answer(FetchStatus::Success, {{"Blocks_MasterMode", R"([{"id":"classic",)" + GetParam().members + "}]"}});
    behaviour->Update();
    // An accepted value replaces the whole list, leaving 1 mode in place of 5. A refused one
    // leaves all 5, and the log must name the key in exactly that case.
    EXPECT_EQ(Data::Alls<puzzle::MasterMode>().size(), GetParam().taken ? 1u : 5u);
    EXPECT_EQ(capture.Contains("Remote value of Blocks_MasterMode cannot be read"), !GetParam().taken)
        << ::testing::PrintToString(capture.Lines());
}

// The cases sit on both sides of the rules. A timed mode is refused at 0, -5 and 3601 seconds but
// taken at 1, and an untimed one may have 0 but not -1. Thresholds may be equal but must not fall
// from Easy to Medium to Hard: 200, 150, 180 breaks the first step and 10, 150, 100 the second.
// Ten revives pass, the largest 32-bit count does not.
const RemoteMode kRemoteModes[] = {
    {"timed_without_time", R"("Timer":{"enable":true,"sec":0})", false},
    {"timed_negative", R"("Timer":{"enable":true,"sec":-5})", false},
    {"timed_over_an_hour", R"("Timer":{"enable":true,"sec":3601})", false},
    {"untimed_negative", R"("Timer":{"enable":false,"sec":-1})", false},
    {"negative_threshold", R"("Easy":-1)", false},
    {"inverted_thresholds", R"("Easy":200,"Medium":150,"Hard":180)", false},
    {"hard_below_medium", R"("Easy":10,"Medium":150,"Hard":100)", false},
    {"revives_negative", R"("Revive":{"enable":true,"count":-1})", false},
    {"revives_without_end", R"("Revive":{"enable":true,"count":2147483647})", false},
    {"one_second_timer", R"("Timer":{"enable":true,"sec":1})", true},
    {"untimed_without_time", R"("Timer":{"enable":false,"sec":0})", true},
    {"equal_thresholds", R"("Easy":0,"Medium":0,"Hard":0,"Revive":{"enable":true,"count":0})", true},
    {"ten_revives", R"("Revive":{"enable":true,"count":10})", true},
};

// The name becomes part of the test's name, so it must be unique in the table and use just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, RemoteModeTest, ::testing::ValuesIn(kRemoteModes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace blocks::data
