/*
 * Fetches parameter documents through the real client, from a local HTTP server or from files, and
 * checks which master records change in data::Data. StartAndFetch plays one start of the game:
 * Start, then the dependencies' Update, then frames until the fetch completes. Values that cannot
 * be fetched or read must leave the shipped records in place. Data is reached through static
 * calls, so the fixture points it at a fresh store before each test and detaches it afterwards.
 */
#include <gmock/gmock.h>

#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "LocalHttpServer.h"
#include "data/Data.h"
#include "data/DataBehaviour.h"
#include "data/MasterParser.h"
#include "log/Log.h"
#include "platform/services/remote_config/LocalRemoteConfigClient.h"
#include "platform/storage/SqliteSettingsStore.h"

namespace blocks {
namespace {

using platform::FetchStatus;
using platform::LocalRemoteConfigClient;
using testing::LocalHttpServer;
namespace fs = std::filesystem;

// A parameters document: parameter name → the key's JSON text.
std::string Parameters(const std::map<std::string, std::string>& values) {
    json::Json document = json::Json::object();
    // Each value goes in as a string that itself holds JSON, so dump escapes its quotes and the
    // reader has to parse twice: once for the document, once for the key.
    for (auto& [name, value] : values) document[name] = value;
    return document.dump();
}

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an interrupted run with the same process id may have left, so that no
        // activated values carry over.
        fs::remove_all(dir);
        database = platform::SqliteDatabase::Open(dir, clock);
        store = std::make_unique<platform::SqliteSettingsStore>(database);
        data::Data::UseStore(store.get());
        data::Data::UseAssetsDir(BLOCKS_ASSETS_DIR);
    }
    void TearDown() override {
        // Data was given a raw pointer to the store, so it is detached before the fixture's
        // members are destroyed.
        data::Data::UseStore(nullptr);
        fs::remove_all(dir);
    }

    // One start of the game against `client`, run until its fetch has completed.
    std::unique_ptr<data::DataBehaviour> StartAndFetch(platform::RemoteConfigClient& client) {
        auto behaviour = std::make_unique<data::DataBehaviour>(client, dependencies);
        behaviour->Start();
        dependencies.Update();
        // Waits at most 1000 frames of 5 ms, about five seconds plus the updates themselves, so a
        // fetch that never completes fails the check below instead of hanging the test.
        for (int frame = 0; frame < 1000 && !behaviour->IsFetchCompleted(); ++frame) {
            behaviour->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(behaviour->IsFetchCompleted());
        return behaviour;
    }

    static std::vector<std::string> TutorialIds() {
        std::vector<std::string> ids;
        for (auto& tutorial : data::Data::Alls<data::MasterTutorial>()) ids.push_back(tutorial.id);
        return ids;
    }

    // The process id keeps test processes that run at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("blocks-remote-" + std::to_string(::getpid()));
    platform::ManualWallClock clock;
    std::shared_ptr<platform::SqliteDatabase> database;
    std::unique_ptr<platform::SqliteSettingsStore> store;
    platform::LocalServiceDependencies dependencies;
};

TEST_F(RemoteConfigTest, AValueFetchedOverHttpReplacesAMasterRecordAndIsAppliedAgainAtTheNextStart) {
    LocalHttpServer server(200, Parameters({{"Blocks_MasterMode",
        R"([{"id":"classic","Name":"Sprint","Shape":"QUAD","Timer":{"enable":true,"reset":"Collect","sec":45}}])"}}));
    // Runs after both starts, since the fetched value and the stored one must give the same
    // record. The size is asserted first because the single remote mode replaces the whole shipped
    // list, not just the entry with its id.
    auto expectSprint = [] {
        ASSERT_EQ(data::Data::Alls<puzzle::MasterMode>().size(), 1u);
        auto& classic = data::Data::Get<puzzle::MasterMode>("classic");
        EXPECT_EQ(classic.Name, "Sprint");
        EXPECT_EQ(classic.Shape, puzzle::Shape::QUAD);
        EXPECT_EQ(classic.Timer.sec, 45);
        EXPECT_EQ(classic.Timer.reset, puzzle::TimerReset::Collect);
        EXPECT_EQ(classic.Easy, 100) << "members the value lacks take the record's defaults";
    };
    {
        // Client and behaviour end with this block while the database stays open, so the second
        // start can get the values only from there.
        LocalRemoteConfigClient client(server.Url(), database);
        auto behaviour = StartAndFetch(client);
        EXPECT_EQ(client.LastFetchStatus(), FetchStatus::Success);
        expectSprint();
        EXPECT_EQ(server.Requests(), 1);
    }
    // Next start: the service cannot be reached, the activated values still apply at set-up.
    LocalRemoteConfigClient offline("http://127.0.0.1:1/parameters.json", database, 500);
    // The second start needs dependencies that have not been updated yet; that keeps its client
    // unready long enough to see the shipped modes first.
    platform::LocalServiceDependencies nextDependencies;
    data::DataBehaviour behaviour(offline, nextDependencies);
    behaviour.Start();
    EXPECT_EQ(data::Data::Alls<puzzle::MasterMode>().size(), 5u) << "shipped modes until the client is ready";
    nextDependencies.Update();
    EXPECT_TRUE(behaviour.IsLoaded());
    expectSprint();
    EXPECT_EQ(store->Read("Blocks_MasterMode", "none"), "none") << "master records are never stored as settings";
}

TEST_F(RemoteConfigTest, BrokenRemoteValuesKeepTheirRecordsWhileTheOthersApply) {
    // Five values are broken, each in its own way: an object in place of a list, a number beyond
    // the range of a double, 3000 unclosed braces, a null, and an unknown enumeration name. The
    // sixth is sound and must still apply.
    LocalHttpServer server(200, Parameters({
        {"Blocks_MasterTutorial", R"({"id":"classic"})"},
        {"MasterPlacementAds", "[{\"id\":\"play_block\",\"interval\":-1e400}]"},
        {"MasterAds", std::string(3000, '{')},
        {"Blocks_MasterRateMe", "null"},
        {"Blocks_MasterMode", R"([{"id":"classic","Shape":"HEX"}])"},
        {"MasterUpdateApp", R"({"latestVersion":"2.0.0","forceUpdate":true})"},
    }));
    LocalRemoteConfigClient client(server.Url(), database);
    // Has to exist before the start, as the messages checked at the end are logged while the
    // values are applied.
    log::Capture capture;
    auto behaviour = StartAndFetch(client);

    EXPECT_EQ(data::Data::Get<data::MasterUpdateApp>()->latestVersion, "2.0.0");
    EXPECT_THAT(TutorialIds(), ::testing::ElementsAre("classic", "border"));
    EXPECT_EQ(data::Data::Alls<data::MasterPlacementAds>().size(), 7u);
    EXPECT_EQ(data::Data::Get<data::MasterAds>()->NoneInterstitial, 1);
    EXPECT_EQ(data::Data::Get<data::MasterRateMe>()->score, 300);
    EXPECT_EQ(data::Data::Alls<puzzle::MasterMode>().size(), 5u);
    for (const char* key : {"Blocks_MasterTutorial", "MasterPlacementAds", "MasterAds", "Blocks_MasterRateMe",
                            "Blocks_MasterMode"}) {
        EXPECT_TRUE(capture.Contains(std::string("Remote value of ") + key + " cannot be read")) << key;
    }
}

// One way for a fetch to fail. Status 0 makes LocalHttpServer keep silent, and reason is a part of
// the failure text.
struct FailedSource {
    const char* name;
    friend void PrintTo(const FailedSource& value, std::ostream* out) { *out << value.name; }
    int status;
    std::string body;
    const char* reason;
};

class FailedFetchTest : public RemoteConfigTest, public ::testing::WithParamInterface<FailedSource> {};

TEST_P(FailedFetchTest, CompletesWithAFailureAndLeavesTheShippedRecords) {
    LocalHttpServer server(GetParam().status, GetParam().body);
    // The limit of 400 ms is what ends the case without an answer, well within the wait of
    // StartAndFetch.
    LocalRemoteConfigClient client(server.Url(), database, 400);
    auto behaviour = StartAndFetch(client);
    EXPECT_EQ(client.LastFetchStatus(), FetchStatus::Failure);
    EXPECT_THAT(client.LastFailureReason(), ::testing::HasSubstr(GetParam().reason));
    EXPECT_THAT(TutorialIds(), ::testing::ElementsAre("classic", "border"));
}

// The names become parts of test names, so they keep to letters, digits and underscores. The
// reason "imed out" lacks its first letter and so matches either case of it.
const FailedSource kFailedSources[] = {
    {"not_found", 404, "{}", "404"},
    {"not_json", 200, "<html>", "cannot be read"},
    {"not_an_object", 200, "[1,2]", "not a JSON object"},
    {"no_answer", 0, "", "imed out"},
};

INSTANTIATE_TEST_SUITE_P(Sources, FailedFetchTest, ::testing::ValuesIn(kFailedSources),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfigTest, FilesAreReadByPlainPathAndByFileAddress) {
    fs::path file = dir / "parameters.json";
    // The temporary stream is closed at the end of this statement, so the text is on disk before a
    // client reads it. An empty list is a valid value: it leaves no tutorials, whereas a failed
    // fetch would leave the two shipped ones.
    std::ofstream(file) << Parameters({{"Blocks_MasterTutorial", "[]"}});
    for (const std::string& address : {file.string(), "file://" + file.string()}) {
        LocalRemoteConfigClient client(address, database);
        auto behaviour = StartAndFetch(client);
        EXPECT_EQ(client.LastFetchStatus(), FetchStatus::Success) << address;
        EXPECT_TRUE(TutorialIds().empty()) << address;
    }
    LocalRemoteConfigClient missing((dir / "missing.json").string(), database);
    StartAndFetch(missing);
    EXPECT_EQ(missing.LastFetchStatus(), FetchStatus::Failure);
}

TEST_F(RemoteConfigTest, WithoutAnAddressTheClientHasNoValues) {
    // Even without an address the factory gives a client whose fetch completes, as a failure, so a
    // start needs no special case.
    auto client = platform::MakeRemoteConfigClient("", database);
    auto behaviour = StartAndFetch(*client);
    EXPECT_EQ(client->LastFetchStatus(), FetchStatus::Failure);
    EXPECT_EQ(client->GetString("Blocks_MasterTutorial"), "");
    EXPECT_THAT(TutorialIds(), ::testing::ElementsAre("classic", "border"));
}


TEST_F(RemoteConfigTest, AFifoOrAFolderIsRefusedAtOnceInsteadOfBlocking) {
    fs::path fifo = dir / "parameters.fifo";
    // Opening a FIFO for reading normally blocks until a writer opens it, and none does here. The
    // expected reason shows that the client goes by the kind of file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& address : {fifo, dir}) {
        LocalRemoteConfigClient client(address.string(), database);
        StartAndFetch(client);
        EXPECT_EQ(client.LastFetchStatus(), FetchStatus::Failure) << address;
        EXPECT_THAT(client.LastFailureReason(), ::testing::HasSubstr("not a regular file")) << address;
        EXPECT_THAT(TutorialIds(), ::testing::ElementsAre("classic", "border"));
    }
}

TEST_F(RemoteConfigTest, GoingAwayEndsAFetchThatIsNeverAnswered) {
    LocalHttpServer silent(0, "");
    // Declared outside the block because the callback refers to it and it is read after the client
    // is gone.
    bool completed = false;
    {
        constexpr long kADay = 24L * 3600 * 1000;  // only a cancel ends this fetch in a test's lifetime
        LocalRemoteConfigClient client(silent.Url(), database, kADay);
        // The loop after this waits until the server has counted the request, so the client is
        // destroyed with its fetch under way and not before it began.
        client.Fetch(std::chrono::seconds(0), [&] { completed = true; });
        while (silent.Requests() == 0) std::this_thread::yield();
    }
    EXPECT_FALSE(completed) << "a fetch ended by the client going away delivers nothing";
}

}  // namespace
}  // namespace blocks
