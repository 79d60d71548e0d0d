// The retention prompts in the running game: the update prompt announced by remote
// configuration, the enjoying and rate dialogs after a good game, and the reminders around
// a trip to the background.
#include <fstream>
#include <map>
#include <vector>

#include "../boot/AppFixture.h"
#include "data/json/Json.h"
#include "data/records/RateMeRecords.h"
#include "data/records/UpdateAppRecords.h"
#include "platform/services/notifications/StoredNotifications.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Text.h"
#include "puzzle/GameArgument.h"
#include "retention/EnjoyingDialog.h"
#include "retention/RateMeDialog.h"
#include "screens/ConfirmDialog.h"
#include "screens/FinishGame.h"
#include "screens/Home.h"
#include "screens/MenuInHome.h"

namespace blocks::retention {
namespace {

using platform::kTicksPerSecond;
using platform::Ticks;

// Scene paths are built by appending to these two prefixes, so both keep their trailing slash.
constexpr const char* kHome = "GUI/GroupScene/Home/";
constexpr const char* kDialogs = "GUI/GroupDialog/";
constexpr Ticks kDay = 86'400 * kTicksPerSecond;
// Ten in the morning, local time, on some day.
constexpr Ticks kMorning = platform::kUnixEpochTicks + 20'000 * kDay + 10 * 3'600 * kTicksPerSecond;

class RetentionFlowTest : public boot::testing::AppTest {
protected:
    // Polls the update record itself, not the screen, so a true result says the remote values were
    // applied and nothing about whether a prompt is up.
    bool StepUntilAnnounced(const std::string& version) {
        return StepUntilFromWorker([version] { return data::Data::Get<data::MasterUpdateApp>()->latestVersion == version; });
    }
    // The manual clock is installed after Start(), so records follow AdvanceSeconds from here on.
    // A failed ASSERT inside this helper leaves only the helper, not the calling test.
    void StartAtHome() {
        ReturningPlayer();
        Start();
        data::Data::UseClock(&clock);
        ASSERT_NE(WaitShown<screens::Home>(), nullptr);
    }
    // Call it before StartAtHome: it writes the configuration file and points the fixture at it,
    // and the tests rely on both being in place at start. Only the version and the forced flag
    // vary; the version is also kept in announced for PromptOnceRemoteValuesApply to wait on.
    void AnnounceVersion(const std::string& latest, bool forceUpdate = false) {
        auto record = json::Json{{"latestVersion", latest}, {"forceUpdate", forceUpdate}, {"forceDisplay", true},
                                 {"repeatedly", false},     {"title", "New version"},    {"message", "Update now?"},
                                 {"url", "https://example.com/store"}};
        // The record is dumped twice: the outer object holds it as a JSON string, not as a nested
        // object. The temporary stream closes at the end of this statement, so the file is
        // complete before its path is handed on.
        std::ofstream(folder / "remote.json") << json::Dump(json::Json{{"MasterUpdateApp", json::Dump(record)}});
        remoteConfig = (folder / "remote.json").string();
        announced = latest;
    }
    // Events of this run with their "value" parameter, in order.
    std::vector<std::string> Events(const std::vector<std::string>& names) {
        std::vector<std::string> events;
        std::ifstream lines(folder / "analytics.jsonl");
        for (std::string line; std::getline(lines, line);) {
            auto event = json::ParseUntrusted(line);
            const std::string name = event.value("event", "");
            // Events outside the asked names are dropped, so a test can compare the whole list
            // exactly, and a name it asks for but does not expect proves that event absent.
            if (std::find(names.begin(), names.end(), name) == names.end()) continue;
            events.push_back(name + " " + event["parameters"].value("value", ""));
        }
        return events;
    }
    // Reads the reminders back from the database in the test folder through a second table object,
    // so it sees what was stored and not the running game's memory. Keying by id makes comparisons
    // independent of the table's order.
    std::map<int, Ticks> PendingReminders() {
        platform::ManualWallClock reader;
        platform::StoredNotifications table(platform::SqliteDatabase::Open(folder, reader), reader);
        std::map<int, Ticks> due;
        for (const auto& notification : table.Pending()) due[notification.id] = notification.due;
        return due;
    }
    // The clock moves between the pause and the resume, so the game sees the time as spent in the
    // background. The two frames afterwards let it react before the test looks.
    void AwayFor(double seconds) {
        services->NotifyPause(true);
        clock.AdvanceSeconds(seconds);
        services->NotifyPause(false);
        Frames(2);
    }
    // Once the announcement is in: the update prompt of the home screen, or else of the home
    // menu opened then (the fetched values may arrive before or after the first home screen).
    screens::ConfirmDialog* PromptOnceRemoteValuesApply() {
        // The wait comes first, so that a missing prompt cannot merely mean the values had not
        // arrived. EXPECT is used because ASSERT cannot return from a function with a result.
        EXPECT_TRUE(StepUntilAnnounced(announced));
        EXPECT_NE(WaitShown<screens::Home>(), nullptr);
        if (Shown<screens::ConfirmDialog>()) return WaitShown<screens::ConfirmDialog>();
        OpenMenu();
        // The limit turns "no prompt" into a result: null after 60 without one, which the test of
        // the running version expects.
        return StepUntil([this] { return Shown<screens::ConfirmDialog>() != nullptr; }, 60)
                   ? WaitShown<screens::ConfirmDialog>()
                   : nullptr;
    }
    // Does nothing when the menu is already up, so callers need not know whether
    // PromptOnceRemoteValuesApply opened it. To get a fresh showing, hide the menu and wait until
    // it is gone first.
    void OpenMenu() {
        if (Shown<screens::MenuInHome>()) return;
        Tap(std::string(kHome) + "Settings");
        EXPECT_NE(WaitShown<screens::MenuInHome>(), nullptr);
    }
    // Puts up the game-over dialog directly with the given score, without playing a game. The mode
    // is filled in because the dialog receives the argument of the finished game.
    screens::FinishGame* GameOverWithScore(int score) {
        puzzle::GameArgument argument;
        argument.modeId = "classic";
        Gui().Show<screens::FinishGame>(nullptr, score, std::optional<puzzle::GameArgument>(argument));
        return WaitShown<screens::FinishGame>();
    }

    // GoogleTest builds a new fixture for each test, so every test begins at ten o'clock whatever
    // an earlier one advanced.
    platform::ManualWallClock clock{kMorning};
    std::string announced;
};

// The announcement arrives with the remote values, after the first home screen: the next
// showing of the home menu prompts, once for that version, and the update buttons appear.
TEST_F(RetentionFlowTest, ANewerVersionShowsItsButtonAndPromptsOncePerVersion) {
    AnnounceVersion("1.1.0");
    StartAtHome();
    auto* prompt = PromptOnceRemoteValuesApply();
    ASSERT_NE(prompt, nullptr) << "the announced version is prompted for";
    EXPECT_EQ(prompt->Title->text, "New version");
    Tap(std::string(kDialogs) + "Confirm/Card/Button0");  // "Later"
    ASSERT_TRUE(WaitGone<screens::ConfirmDialog>());
    OpenMenu();
    EXPECT_TRUE(Find(std::string(kDialogs) + "MenuInHome/Card/Links/UpdateApp")->ActiveSelf());
    Tap(std::string(kDialogs) + "MenuInHome/Card/Links/UpdateApp");
    EXPECT_EQ(services->OpenedAddresses(), (std::vector<std::string>{"https://example.com/store"}));

    // Without hiding the menu and waiting, OpenMenu would return early and the check below would
    // look at the same showing instead of a second one.
    Shown<screens::MenuInHome>()->Hide();
    ASSERT_TRUE(WaitGone<screens::MenuInHome>());
    OpenMenu();
    EXPECT_EQ(Shown<screens::ConfirmDialog>(), nullptr) << "shown once for 1.1.0";

    Stop();
    Start();  // the values activated last time apply at once
    ASSERT_NE(WaitShown<screens::Home>(), nullptr);
    // Gives a prompt time to appear; checking at once would pass even if one were about to open.
    Frames(30);
    EXPECT_EQ(Shown<screens::ConfirmDialog>(), nullptr) << "not again after a restart";
    EXPECT_TRUE(Find(std::string(kHome) + "Buttons/UpdateApp")->ActiveSelf());
}

TEST_F(RetentionFlowTest, AForcedUpdateOffersOnlyUpdate) {
    AnnounceVersion("1.0.1", true);
    StartAtHome();
    ASSERT_NE(PromptOnceRemoteValuesApply(), nullptr);
    // Button1 is still in the scene but inactive, so Find succeeds and the flag is what tells.
    // Button0 changes its role with the number of choices: "Later" in the optional prompt,
    // "Update" here.
    EXPECT_FALSE(Find(std::string(kDialogs) + "Confirm/Card/Button1")->ActiveSelf());
    Tap(std::string(kDialogs) + "Confirm/Card/Button0");  // "Update"
    EXPECT_EQ(services->OpenedAddresses(), (std::vector<std::string>{"https://example.com/store"}));
    EXPECT_TRUE(WaitGone<screens::ConfirmDialog>());
}

TEST_F(RetentionFlowTest, TheRunningVersionShowsNoButtonAndNoPrompt) {
    AnnounceVersion("1.0.0");
    StartAtHome();
    // Null here means the announcement was applied and the opened menu still brought no prompt.
    // The call leaves the home menu open, which the check of its link below uses.
    EXPECT_EQ(PromptOnceRemoteValuesApply(), nullptr);
    EXPECT_FALSE(Find(std::string(kHome) + "Buttons/UpdateApp")->ActiveSelf());
    EXPECT_FALSE(Find(std::string(kDialogs) + "MenuInHome/Card/Links/UpdateApp")->ActiveSelf());
    // The button is hidden and cannot be tapped, so the handler is called directly to show that it
    // opens no address either.
    Shown<screens::Home>()->OpenUpdateApp();
    EXPECT_TRUE(services->OpenedAddresses().empty());
}

// Yes, Rate, back after 3 s (too soon: Later), away again for 30 s: the dialog closes, and the
// game-over dialog with it; no interstitial is offered on the way.
TEST_F(RetentionFlowTest, AGoodGameAsksTheEnjoyingQuestionThenRate) {
    StartAtHome();
    auto* finish = GameOverWithScore(350);
    ASSERT_NE(finish, nullptr);
    ASSERT_TRUE(finish->IsNeedShowRateMe());
    Tap(std::string(kDialogs) + "FinishGame/Card/Home");
    ASSERT_NE(WaitShown<EnjoyingDialog>(), nullptr);
    EXPECT_NE(Shown<screens::FinishGame>(), nullptr) << "the game-over dialog waits for the answer";

    Tap(std::string(kDialogs) + "Enjoying/Card/Yes");
    ASSERT_NE(WaitShown<RateMeDialog>(), nullptr);
    Tap(std::string(kDialogs) + "RateMe/Card/Rate");
    EXPECT_EQ(services->OpenedAddresses().size(), 1u);
    AwayFor(3);
    EXPECT_NE(Shown<RateMeDialog>(), nullptr);
    EXPECT_EQ(data::Data::Get<data::UserRateMe>()->UserAction, data::UserAction::Later);
    // The second absence is measured on its own: 3 s gave Later and kept the dialog, and 30 s now
    // closes it.
    AwayFor(30);
    ASSERT_TRUE(WaitGone<RateMeDialog>());
    EXPECT_TRUE(WaitGone<screens::FinishGame>());

    // "interstitial" is asked for but not expected, which is how the test shows that none was
    // offered. The longer absence adds no third rate_me event. The spelling "Greate" is the logged
    // value and has to match exactly.
    EXPECT_EQ(Events({"enjoying", "rate_me", "interstitial"}),
              (std::vector<std::string>{"enjoying Greate", "rate_me Rate", "rate_me Later"}));
    // Read back from storage, so the answer and the version are known to survive the process.
    const auto stored = json::To<data::UserRateMe>(StoredValue("Blocks_UserRateMe"));
    EXPECT_EQ(stored.UserEnjoying, data::UserEnjoying::Greate);
    EXPECT_EQ(stored.LastVersion, "1.0.0");
}

TEST_F(RetentionFlowTest, NoClosesTheGameOverDialogAndIsNotAskedAgainInThisVersion) {
    StartAtHome();
    ASSERT_NE(GameOverWithScore(350), nullptr);
    Tap(std::string(kDialogs) + "FinishGame/Card/PlayAgain");
    ASSERT_NE(WaitShown<EnjoyingDialog>(), nullptr);
    Back();  // the back key answers no
    EXPECT_TRUE(WaitGone<screens::FinishGame>());
    EXPECT_EQ(Events({"enjoying"}), (std::vector<std::string>{"enjoying Not So Greate"}));

    // Forty days and a far higher score than 350 change nothing: a no holds for as long as the
    // version stays the same.
    clock.AdvanceSeconds(40 * 86'400.0);
    auto* again = GameOverWithScore(5000);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->IsNeedShowRateMe());
}

// Each id equals its delay in days: 1, 3, 5 and 8. The delays count from the last return to the
// foreground, not from the moment of leaving.
TEST_F(RetentionFlowTest, LeavingSchedulesRemindersFromTheOpeningAndComingBackWithdrawsThem) {
    StartAtHome();
    AwayFor(0);  // opened (back in the foreground) at ten
    EXPECT_TRUE(PendingReminders().empty()) << "nothing is pending while the game is in front";
    clock.AdvanceSeconds(20 * 60.0);
    // Leaving at 10:20 still gives reminder 1 a due time of 10:00 the next day, because the
    // opening was at 10:00.
    services->NotifyPause(true);
    EXPECT_EQ(PendingReminders(), (std::map<int, Ticks>{{1, kMorning + kDay},
                                                        {3, kMorning + 3 * kDay},
                                                        {5, kMorning + 5 * kDay},
                                                        {8, kMorning + 8 * kDay}}));
    clock.AdvanceSeconds(2 * 86'400.0);
    services->NotifyPause(false);
    EXPECT_TRUE(PendingReminders().empty());
    services->NotifyPause(true);
    // The return came 20 minutes and 2 days after kMorning, so reminder 1 falls one day later, at
    // 20 minutes and 3 days.
    EXPECT_EQ(PendingReminders().at(1), kMorning + 20 * 60 * kTicksPerSecond + 3 * kDay) << "from the new opening";
}

TEST_F(RetentionFlowTest, SwitchedOffInTheMenuNothingIsScheduled) {
    StartAtHome();
    Tap(std::string(kHome) + "Settings");
    ASSERT_NE(WaitShown<screens::MenuInHome>(), nullptr);
    auto* toggle = Find(std::string(kDialogs) + "MenuInHome/Card/Switches/Notifications/Track")
                       ->GetComponent<platform::Toggle>();
    ASSERT_TRUE(toggle->IsOn());
    Tap(toggle->Owner());
    EXPECT_FALSE(toggle->IsOn());
    // The switch is saved as soon as it is tapped, without closing the menu.
    EXPECT_FALSE(StoredBlocks()->notificationEnable);
    // The knob needs some frames to move, so its position is checked only after them.
    Frames(20);
    auto* knob = Find(std::string(kDialogs) + "MenuInHome/Card/Switches/Notifications/Track/Knob");
    EXPECT_LT(knob->LocalPosition().x, 0) << "the knob rests on the off side";

    services->NotifyPause(true);
    EXPECT_TRUE(PendingReminders().empty());
}

// Where nothing can show a reminder (a browser) the menus offer no reminders switch; the
// other switches stay.
TEST_F(RetentionFlowTest, WhereNoReminderCanBeShownTheMenusHaveNoRemindersSwitch) {
    // Stands in for a platform without reminders: scheduling does nothing, and ShowsReminders
    // answers false.
    struct Unshown final : platform::LocalNotifications {
        void Schedule(int, Ticks, const platform::NotificationContent&) override {}
        void ScheduleRepeating(int, Ticks, Ticks, const platform::NotificationContent&) override {}
        void ClearAll() override {}
        bool ShowsReminders() const override { return false; }
    } unshown;
    StartAtHome();
    // Bound after the start but before the menu opens, so the menu has to go by the service in
    // place when it is shown.
    engine->Injector().Bind<platform::LocalNotifications>(unshown);
    Tap(std::string(kHome) + "Settings");
    ASSERT_NE(WaitShown<screens::MenuInHome>(), nullptr);
    Frames(2);
    const std::string switches = std::string(kDialogs) + "MenuInHome/Card/Switches/";
    ASSERT_NE(Find(switches + "Notifications"), nullptr);
    // The switch object exists and is only inactive. The Sound check below shows that the row
    // around it is still active, so it is this switch alone that is hidden.
    EXPECT_FALSE(Find(switches + "Notifications")->ActiveInHierarchy());
    ASSERT_NE(Find(switches + "Sound"), nullptr);
    EXPECT_TRUE(Find(switches + "Sound")->ActiveInHierarchy());
}

TEST_F(RetentionFlowTest, OpeningFromAReminderLogsItsId) {
    StartAtHome();
    // The action id travels unchanged into the event's "value" parameter.
    scene->Notifications().DeliverAction("daily_reminder");
    EXPECT_EQ(Events({"open_local_notification"}), (std::vector<std::string>{"open_local_notification daily_reminder"}));
}

}  // namespace
}  // namespace blocks::retention
