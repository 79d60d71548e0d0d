/*
 * Drives a game through three linked states and compares the events a listener records with the
 * expected order. States a and b finish as soon as they are entered, so one request runs on to c,
 * which stays current. Pause keys hold back the move to the next state, and commands go to the
 * current state only after it has validated them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/Game.h"

namespace blocks::puzzle {
namespace {

class TestGame : public BaseGame {};

class TestCommand : public BaseCommand<TestGame> {
public:
    bool valid = true;
};
// Derives straight from ICommand, not from BaseCommand<TestGame>, so the game can't convert it for
// its states.
class OtherCommand : public ICommand {};

// A state that finishes on entry when told to, and records what it interpreted.
class TestState : public BaseState<TestGame> {
public:
    explicit TestState(std::string stateName, bool finishOnEnter = true)
        : name(std::move(stateName)), _finishOnEnter(finishOnEnter) {}
    std::string name;
    int executed = 0;

    void FinishNow() { Finish({name}); }

protected:
    bool IsValidate(TestGame&, BaseCommand<TestGame>& command) override {
        // The cast is unchecked: any BaseCommand<TestGame> sent to this state must really be a
        // TestCommand.
        return static_cast<TestCommand&>(command).valid;
    }
    void Execute(TestGame&, BaseCommand<TestGame>&) override { ++executed; }
    void OnEnter(TestGame&) override {
        // Finishes while still being entered, which makes the chain run inside one call. The name
        // goes along as a std::string because the recorder reads argument 0 as exactly that type;
        // another type would make any_cast throw.
        if (_finishOnEnter) Finish({name});
    }
    void OnUpdate() override {}
    void OnFinish(const StateArgs&) override {}

private:
    bool _finishOnEnter;
};

class Recorder : public IGameListener {
public:
    std::vector<std::string> events;
    std::string pauseOnEnter;  // key to pause with on every entry, empty for none

    void OnInitialized(IGame&) override { events.push_back("init"); }
    void OnStateEnter(IGame& game, IState& state) override {
        events.push_back("enter " + static_cast<TestState&>(state).name);
        // Pausing during the entry event puts the key in place before the state's own finish is
        // handled, so the successor has to wait.
        if (!pauseOnEnter.empty()) static_cast<BaseGame&>(game).Pause(pauseOnEnter);
    }
    void OnStateUpdate(IGame&, IState&) override {}
    void OnStateFinish(IGame&, IState& state, const StateArgs& args) override {
        events.push_back("finish " + static_cast<TestState&>(state).name + " " + std::any_cast<std::string>(args.at(0)));
    }
    void OnExecute(IGame&, ICommand&) override { events.push_back("execute"); }
};

class GameFlowTest : public ::testing::Test {
protected:
    GameFlowTest() {
        a.SetNextState(std::make_shared<NextState>(&b));
        b.SetNextState(std::make_shared<NextState>(&c));
        game.AddListener(&recorder);
        // The repeat is deliberate: a listener registered twice must still get each event once.
        game.AddListener(&recorder);
    }
    TestGame game;
    // c doesn't finish on entry and is given no successor, so every chain comes to rest there.
    TestState a{"a"}, b{"b"}, c{"c", false};
    Recorder recorder;
};

TEST_F(GameFlowTest, ChainOfFinishingStatesRunsInOneCall) {
    game.Initialized();
    game.NextState(&a);
    EXPECT_EQ(game.CurrentState(), &c);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"init", "enter a", "finish a a", "enter b", "finish b b",
                                                         "enter c"}))
        << "a listener added twice hears everything once";
}

TEST_F(GameFlowTest, PauseHoldsTheSuccessorUntilTheLastKeyGoes) {
    recorder.pauseOnEnter = "VIEW";
    game.NextState(&a);
    EXPECT_EQ(game.CurrentState(), &a);
    EXPECT_EQ(recorder.events.back(), "finish a a") << "the finish is reported at once";
    // This is the second hold on VIEW, after the one taken on entering a. Holds are counted per
    // key, so two releases are needed, and releasing a key that was never held changes nothing.
    game.Pause("VIEW");
    game.UnPause("VIEW");
    game.UnPause("MISSING");
    EXPECT_EQ(game.CurrentState(), &a) << "one VIEW key is still held";
    // Entering b pauses the game again through the recorder, so the chain stops at b and doesn't
    // run on to c.
    game.UnPause("VIEW");
    EXPECT_EQ(game.CurrentState(), &b);
}

TEST_F(GameFlowTest, OnlyTheLastRequestWhilePausedIsEntered) {
    game.NextState(&c);
    game.Pause("P");
    game.NextState(&a);
    game.NextState(&b);
    recorder.events.clear();
    // The request for b replaced the one for a, so a is never entered. The release itself enters
    // b, whose immediate finish leads back to c.
    game.UnPause("P");
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"enter b", "finish b b", "enter c"}));
}

TEST_F(GameFlowTest, CommandsAreValidatedBeforeTheyReachTheState) {
    game.NextState(&c);
    recorder.events.clear();
    TestCommand invalid;
    invalid.valid = false;
    // A rejected command leaves no trace: the state doesn't run it and listeners aren't told.
    game.Execute(invalid);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(c.executed, 0);

    TestCommand valid;
    game.Execute(valid);
    EXPECT_EQ(c.executed, 1);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"execute"}));

    OtherCommand foreign;
    EXPECT_THROW(game.Execute(foreign), InvalidCastError);
}

}  // namespace
}  // namespace blocks::puzzle
