// The generic binding: a state's view holds the game from its entry until it releases it, and
// a failing game-event listener does not keep the others from hearing the event.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "puzzle_view/LattisListener.h"
#include "puzzle_view/StateView.h"

namespace blocks::puzzle_view {
namespace {

class TwoStepGame;

// A state that by default finishes while it is being entered, so the game would run on to the
// successor within the same call unless a view holds it. Commands are accepted and do nothing.
class Step : public puzzle::BaseState<TwoStepGame> {
public:
    explicit Step(std::string stepName) : name(std::move(stepName)) {}
    std::string name;
    bool finishesAtOnce = true;

protected:
    bool IsValidate(TwoStepGame&, puzzle::BaseCommand<TwoStepGame>&) override { return true; }
    void Execute(TwoStepGame&, puzzle::BaseCommand<TwoStepGame>&) override {}
    void OnEnter(TwoStepGame&) override {
        if (finishesAtOnce) Finish({});
    }
    void OnUpdate() override {}
    void OnFinish(const puzzle::StateArgs&) override {}
};
class First : public Step {
public:
    First() : Step("first") {}
};
class Second : public Step {
public:
    // Stays open after entry, which gives the game a place to come to rest; it has no successor to
    // finish into.
    Second() : Step("second") { finishesAtOnce = false; }
};

class TwoStepGame : public puzzle::BaseGame {
public:
    First first;
    Second second;
    void Initialized() override {
        // The successor has to be linked before the first state is entered, because that state
        // finishes during its own entry. The base class is initialized before that too, so views
        // hear of the game before they hear of a state.
        first.SetNextState(std::make_shared<puzzle::NextState>(&second));
        BaseGame::Initialized();
        NextState(&first);
    }
};

// Holds its state until told to let go, and records what it saw.
class HoldingView : public BaseStateView<TwoStepGame, First> {
public:
    std::vector<std::string> seen;

protected:
    void OnInitialized(TwoStepGame&) override { seen.push_back("initialized"); }
    void OnEnter(TwoStepGame&, First& state) override { seen.push_back("enter " + state.name); }
    void OnFinish(TwoStepGame&, First& state, const puzzle::StateArgs&) override { seen.push_back("finish " + state.name); }
};

// Adds nothing of its own: the binding inherited from the base view is what the test exercises.
class TwoStepView : public BaseGameView<TwoStepGame> {};

TEST(StateViewBindingTest, TheViewHoldsTheFinishedStateUntilItReleasesTheGame) {
    platform::Scene scene;
    auto& gameView = scene.Root().AddComponent<TwoStepView>();
    auto& holding = scene.Root().AddComponent<HoldingView>();
    // The state's view is registered before the game starts; first is entered and finished inside
    // Initialized, so a later registration would miss both.
    gameView.AddStateView(holding);
    // Declared after the scene and so destroyed before it: the view that listens to the game
    // outlives it.
    TwoStepGame game;
    game.AddListener(&gameView);
    game.Initialized();
    // The view has already been told of the finish although the game has not moved on. Finishing a
    // state and leaving it are two separate steps.
    EXPECT_EQ(holding.seen, (std::vector<std::string>{"initialized", "enter first", "finish first"}));
    EXPECT_EQ(game.CurrentState(), &game.first) << "the successor waits for the view";
    EXPECT_TRUE(game.Paused());
    // Lets go of the game, which moves on within this call, so the next line can already see the
    // second state.
    holding.RequestNextState();
    EXPECT_EQ(game.CurrentState(), &game.second);
    EXPECT_FALSE(game.Paused()) << "the second state has no view to hold it";
    EXPECT_EQ(gameView.FindStateView(game.second), nullptr);
}

class Throwing : public LattisListener {
public:
    void OnCleanUp(const puzzle::CleanUpResult&) override { throw std::runtime_error("listener failed"); }
};
class Counting : public LattisListener {
public:
    int cleanUps = 0;
    void OnCleanUp(const puzzle::CleanUpResult&) override { ++cleanUps; }
};

TEST(LattisListenerDispatchTest, AFailingListenerDoesNotStopTheOthers) {
    platform::Scene scene;
    auto& first = scene.Root().AddComponent<Counting>();
    auto& failing = scene.Root().AddComponent<Throwing>();
    auto& last = scene.Root().AddComponent<Counting>();
    // The failing listener stands between two counting ones. The last count proves that dispatch
    // went on after the exception, and the first that nobody was called twice.
    LattisListeners listeners{&first, &failing, &last};
    puzzle::CleanUpResult result;
    LattisListenerExt::Dispatch(listeners, [&result](LattisListener& listener) { listener.OnCleanUp(result); });
    EXPECT_EQ(first.cleanUps, 1);
    EXPECT_EQ(last.cleanUps, 1);
}

}  // namespace
}  // namespace blocks::puzzle_view
