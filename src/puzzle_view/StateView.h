#pragma once
// The binding between a game's state machine and what the player sees. A game view listens to
// the game and owns one state view per state; entering a state holds the game with a pause key
// until the state's view has presented it and releases it with RequestNextState.
#include <algorithm>
#include <vector>

#include "base/BaseBehaviour.h"
#include "puzzle/Game.h"

namespace blocks::puzzle_view {

class StateView : public base::BaseBehaviour, public puzzle::IStateView {
public:
    static constexpr const char* PAUSE_KEY = "PAUSE_BY_STATE_VIEW";

    puzzle::IGame* iGame = nullptr;

    // Lets the held transition happen (inside this call when no other key is left).
    virtual void RequestNextState();
    // Holds the game, then presents the state.
    virtual void Enter(puzzle::IGame& game, puzzle::IState& state);

    virtual bool HandlerState(puzzle::IState& state) = 0;
    virtual void OnInitialized(puzzle::IGame& game) = 0;
    virtual void OnExecuteCommand(puzzle::IGame& game, puzzle::IState& state, puzzle::ICommand& command) = 0;
    virtual void OnEnter(puzzle::IGame& game, puzzle::IState& state) = 0;
    virtual void OnUpdate(puzzle::IGame& game, puzzle::IState& state) = 0;
    virtual void OnFinish(puzzle::IGame& game, puzzle::IState& state, const puzzle::StateArgs& args) = 0;

protected:
    using base::BaseBehaviour::OnUpdate;
};

// A state view bound to the game type T and the one state type V it presents. The typed hooks
// do nothing unless a view overrides them.
template <class T, class V>
class BaseStateView : public StateView {
public:
    T* Game() const { return dynamic_cast<T*>(iGame); }

    bool HandlerState(puzzle::IState& state) override { return dynamic_cast<V*>(&state) != nullptr; }
    void OnInitialized(puzzle::IGame& game) override { OnInitialized(puzzle::CastTo<T>(game)); }
    void OnExecuteCommand(puzzle::IGame& game, puzzle::IState& state, puzzle::ICommand& command) override {
        OnExecuteCommand(puzzle::CastTo<T>(game), puzzle::CastTo<V>(state),
                         puzzle::CastTo<puzzle::BaseCommand<T>>(command));
    }
    void OnEnter(puzzle::IGame& game, puzzle::IState& state) override {
        OnEnter(puzzle::CastTo<T>(game), puzzle::CastTo<V>(state));
    }
    void OnUpdate(puzzle::IGame& game, puzzle::IState& state) override {
        OnUpdate(puzzle::CastTo<T>(game), puzzle::CastTo<V>(state));
    }
    void OnFinish(puzzle::IGame& game, puzzle::IState& state, const puzzle::StateArgs& args) override {
        OnFinish(puzzle::CastTo<T>(game), puzzle::CastTo<V>(state), args);
    }

protected:
    using StateView::OnUpdate;
    virtual void OnExecuteCommand(T&, V&, puzzle::BaseCommand<T>&) {}
    virtual void OnEnter(T&, V&) {}
    virtual void OnUpdate(T&, V&) {}
    virtual void OnFinish(T&, V&, const puzzle::StateArgs&) {}
    virtual void OnInitialized(T&) {}
};

// The game listener that hands each state to its view. It must be the game's first listener
// so a view holds the game before the state's own entry work runs.
template <class T>
class BaseGameView : public base::BaseBehaviour, public puzzle::IGameListener, public puzzle::IGameView {
public:
    T* Game() const { return dynamic_cast<T*>(_iGame); }

    void OnInitialized(puzzle::IGame& game) override {
        _iGame = &game;
        for (StateView* view : _stateViews) {
            view->iGame = &game;
            view->OnInitialized(game);
        }
    }
    void OnStateEnter(puzzle::IGame& game, puzzle::IState& state) override {
        if (puzzle::IState* current = game.CurrentState()) {
            if (StateView* view = FindStateView(*current)) view->Enter(game, *current);
        }
        OnStateEnter(puzzle::CastTo<T>(game), state);
    }
    void OnStateUpdate(puzzle::IGame& game, puzzle::IState& state) override {
        if (puzzle::IState* current = game.CurrentState()) {
            if (StateView* view = FindStateView(*current)) view->OnUpdate(game, *current);
        }
        OnStateUpdate(puzzle::CastTo<T>(game), state);
    }
    void OnStateFinish(puzzle::IGame& game, puzzle::IState& state, const puzzle::StateArgs& args) override {
        if (puzzle::IState* current = game.CurrentState()) {
            if (StateView* view = FindStateView(*current)) view->OnFinish(game, *current, args);
        }
        OnStateFinish(puzzle::CastTo<T>(game), state, {});
    }
    void OnExecute(puzzle::IGame& game, puzzle::ICommand& command) override {
        if (puzzle::IState* current = game.CurrentState()) {
            if (StateView* view = FindStateView(*current)) view->OnExecuteCommand(game, *current, command);
        }
        OnExecute(puzzle::CastTo<T>(game), command);
    }

    // The first view, in list order, that presents this state; null when none does.
    StateView* FindStateView(puzzle::IState& state) const {
        auto found = std::find_if(_stateViews.begin(), _stateViews.end(),
                                  [&state](StateView* view) { return view->HandlerState(state); });
        return found == _stateViews.end() ? nullptr : *found;
    }
    void AddStateView(StateView& view) { _stateViews.push_back(&view); }
    void RemoveStateView(StateView& view) { std::erase(_stateViews, &view); }
    const std::vector<StateView*>& StateViews() const { return _stateViews; }

protected:
    virtual void OnExecute(T&, puzzle::ICommand&) {}
    virtual void OnInitialized(T&) {}
    virtual void OnStateEnter(T&, puzzle::IState&) {}
    virtual void OnStateFinish(T&, puzzle::IState&, const puzzle::StateArgs&) {}
    virtual void OnStateUpdate(T&, puzzle::IState&) {}

    std::vector<StateView*> _stateViews;
    puzzle::IGame* _iGame = nullptr;
};

}  // namespace blocks::puzzle_view
