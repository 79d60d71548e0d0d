// The migration runner: each configured step runs at most once per device, never the step
// of the version first installed, a failing step does not hold start-up, and the record is
// stored even when nothing ran. Then the four steps on data shaped as older versions left it.
#include "boot/ProcessUpdate.h"

#include <stdexcept>

#include "../analytics/RecordingAnalytis.h"
#include "analytics/Analytics.h"
#include "boot/ProcessUpdateSteps.h"
#include "data/records/BlocksRecords.h"
#include "data/records/LoadingRecords.h"
#include "data/records/TutorialRecords.h"
#include "leaderboard/LeaderBoardSubSystem.h"
#include "log/Log.h"
#include "platform/app/AppServices.h"
#include "platform/app/Engine.h"
#include "RegistryFixture.h"

namespace blocks::boot {
namespace {

// Counts calls instead of changing data, so a test can tell a step that ran from one that was just
// marked as handled.
class CountingStep : public BaseProcessByVersion {
public:
    explicit CountingStep(std::string version) : BaseProcessByVersion(std::move(version)) {}
    int runs = 0;
    void UpdateVersion() override { ++runs; }
};

class ProcessUpdateTest : public testing::RegistryTest {
protected:
    data::UserProcessUpdateApp& Record() { return *data::Data::Get<data::UserProcessUpdateApp>(); }
    // The runner must exist before this is called. Steps are appended in call order, and that
    // order shows in the list of handled versions the tests compare.
    CountingStep& Step(const std::string& version) {
        auto& step = engine.Canvas().CreateChild("Update_" + version).AddComponent<CountingStep>(version);
        runner->baseProcessByVersions.push_back(&step);
        return step;
    }

    // Declared before the services, which are built on it, and so destroyed after them.
    platform::Engine engine;
    platform::AppServices services{engine, "2.0.0"};
    // Not owned: the component belongs to the scene object it was added to. Null until a test
    // creates it.
    ProcessUpdate* runner = nullptr;
};

TEST_F(ProcessUpdateTest, RunsStepsOfOtherVersionsOnceAndMarksTheInstalledOneWithoutRunningIt) {
    // The services carry the installed version, "2.0.0", and have to be bound before OnInject
    // hands the container to the runner.
    engine.Injector().Bind(services);
    runner = &engine.Canvas().CreateChild("ProcessUpdate").AddComponent<ProcessUpdate>();
    runner->OnInject(engine.Injector());
    auto& older = Step("1.2.0");
    auto& installed = Step("2.0.0");
    auto& handled = Step("2.3.0");
    Record().alreadyUpdateVersion = {"2.3.0"};

    runner->Process();

    EXPECT_EQ(older.runs, 1);
    EXPECT_EQ(installed.runs, 0);
    EXPECT_EQ(handled.runs, 0);
    EXPECT_EQ(Record().lastVersion, "2.0.0");
    // Traced from {"2.3.0"}: 1.2.0 runs and is added, 2.0.0 is added without running, and 2.3.0 is
    // found in the list and not added again.
    EXPECT_EQ(Record().alreadyUpdateVersion, (std::vector<std::string>{"2.3.0", "1.2.0", "2.0.0"}));
    EXPECT_TRUE(store.Stored().contains("Fundamental_UserProcessUpdateApp"));

    runner->Process();
    EXPECT_EQ(older.runs, 1) << "a handled version never runs again";
}

TEST_F(ProcessUpdateTest, WaitsForTheUserRecordsBeforeFinishing) {
    // Readiness is read from the loader bound in the container: no loader, no migration.
    runner = &engine.Canvas().CreateChild("ProcessUpdate").AddComponent<ProcessUpdate>();
    // Process is not called by hand here, so progress could come only from the runner's own start
    // routine, which gets these five frames to make it.
    engine.StepFrames(5);
    EXPECT_FALSE(runner->IsFinished());
    EXPECT_FALSE(store.Stored().contains("Fundamental_UserProcessUpdateApp"));
}

class ThrowingStep : public BaseProcessByVersion {
public:
    ThrowingStep() : BaseProcessByVersion("1.3.0") {}
    void UpdateVersion() override { throw std::runtime_error("bad record"); }
};

TEST_F(ProcessUpdateTest, AStepThatFailsIsLoggedCountsAsHandledAndStartUpGoesOn) {
    engine.Injector().Bind(services);
    runner = &engine.Canvas().CreateChild("ProcessUpdate").AddComponent<ProcessUpdate>();
    runner->OnInject(engine.Injector());
    auto& failing = engine.Canvas().CreateChild("Failing").AddComponent<ThrowingStep>();
    runner->baseProcessByVersions.push_back(&failing);
    // Queued after the failing step, so its one run shows that the exception did not end the loop.
    // Being above the installed 2.0.0 does not keep a step from running.
    auto& later = Step("2.3.0");
    // Has to be alive before Process for the failure line to be caught.
    log::Capture capture;

    EXPECT_NO_THROW(runner->Process()) << "the start routine goes on to IsFinished";
    EXPECT_TRUE(capture.Contains("Update step 1.3.0 failed: bad record"));
    EXPECT_EQ(later.runs, 1);
    EXPECT_EQ(Record().alreadyUpdateVersion, (std::vector<std::string>{"1.3.0", "2.3.0"}));
    EXPECT_TRUE(store.Stored().contains("Fundamental_UserProcessUpdateApp"));
}

// The steps themselves, each run alone on the registry's records.
class UpdateStepsTest : public testing::RegistryTest {
protected:
    data::UserBlocks& Blocks() { return *data::Data::Get<data::UserBlocks>(); }
    template <class Step>
    Step& Make() {
        // Injection is done by hand, so whatever a step needs from the container has to be bound
        // before Make is called.
        auto& step = engine.Canvas().CreateChild("Step").AddComponent<Step>();
        step.OnInject(engine.Injector());
        return step;
    }

    platform::Engine engine;
};

using Events = analytics::testing::RecordingAnalytis;

TEST_F(UpdateStepsTest, TheEarliestHighScoresBecomeModeRecordsAndAreReportedZerosIncluded) {
    auto& analytics = engine.Canvas().CreateChild("Analytics").AddComponent<analytics::Analytics>();
    auto& events = analytics.Owner().AddComponent<Events>();
    analytics.analytises = {&events};
    engine.Injector().Bind(analytics);
    // Classic is set to 0 and faster is left untouched: both are reported as 0, while the 500 for
    // limit is the one score that becomes a record.
    Blocks().hightScoreClassic = 0;
    Blocks().hightScoreTimeLimit = 500;

    Make<Update_1_2_0>().UpdateVersion();
    EXPECT_EQ(Blocks().HightScore("limit"), 500);
    EXPECT_EQ(Blocks().Records.size(), 1u) << "modes without an old score get no record";
    EXPECT_EQ(events.lines, (std::vector<std::string>{"update_app version=1.2.0 classic=0 faster=0 limit=500"}));
    // Parses the store's text, because the live record would show 500 even if nothing had been
    // saved.
    auto stored = json::To<data::UserBlocks>(store.Stored().at("Blocks_UserBlocks"));
    EXPECT_EQ(stored.HightScore("limit"), 500) << "stored at once: the step never runs again";
}

struct TutorialCase {
    const char* name;
    int classicBest;
    bool finished;
};

class TutorialStepTest : public UpdateStepsTest, public ::testing::WithParamInterface<TutorialCase> {};

// The limit is strict: 100 leaves the tutorial unfinished, 101 finishes it. Without a finished
// tutorial nothing is written, so the key's presence in the store follows the same flag.
TEST_P(TutorialStepTest, ATutorialIsFinishedForAPlayerWithABestOverOneHundredInOneOfItsModes) {
    Blocks().SetHightScore("classic", GetParam().classicBest);
    Make<Update_1_3_0>().UpdateVersion();
    EXPECT_EQ(data::Data::Get<data::UserTutorial>("classic").finished, GetParam().finished);
    EXPECT_EQ(store.Stored().contains("Blocks_UserTutorial"), GetParam().finished);
}

INSTANTIATE_TEST_SUITE_P(Bests, TutorialStepTest,
                         ::testing::Values(TutorialCase{"Exactly100", 100, false}, TutorialCase{"Over100", 101, true},
                                           TutorialCase{"None", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Remembers what reaches the game services.
class PostedScores final : public leaderboard::LeaderBoardSubSystem {
public:
    std::vector<std::string> posted;
    // Keeps each submission as text, such as "classic 300", in posting order.
    void InternalSubmitScore(int score, const std::string& mode) override {
        posted.push_back(mode + " " + std::to_string(score));
    }
};

TEST_F(UpdateStepsTest, StoredHighScoresArePostedAgainWithoutRaisingTheTotal) {
    auto& boards = engine.Canvas().CreateChild("LeaderBoardSubSystem").AddComponent<PostedScores>();
    // Bound under the base type, so a lookup of LeaderBoardSubSystem in the container finds the
    // recorder.
    engine.Injector().Bind<leaderboard::LeaderBoardSubSystem>(boards);
    Blocks().SetHightScore("classic", 300);
    // A stored 0 is not posted. The total below already counts the 300 of classic, so adding it
    // again would give 600.
    Blocks().SetHightScore("faster", 0);
    Blocks().totalScore = 300;

    Make<Update_2_3_0>().UpdateVersion();
    EXPECT_EQ(boards.posted, (std::vector<std::string>{"classic 300"}));
    EXPECT_EQ(Blocks().totalScore, 300);
}

}  // namespace
}  // namespace blocks::boot
