#pragma once
// A small state-machine framework: a game holds the current state, its listeners and a set
// of pause keys. States finish themselves, a next-state rule attached to each state picks
// the successor, and a listener can hold a transition back by pausing the game.
// Everything is synchronous; transitions nest inside Finish, Execute and UnPause.
#include <any>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "puzzle/Errors.h"

namespace blocks::puzzle {

// Results a finishing state hands to its next-state rule and to the listeners.
using StateArgs = std::vector<std::any>;

class IState;
class IStateListener;

// A command is plain data that the current state validates and interprets.
class ICommand {
public:
    virtual ~ICommand() = default;
};

class IGame {
public:
    virtual ~IGame() = default;
    virtual IState* CurrentState() const = 0;
};

class IGameListener {
public:
    virtual ~IGameListener() = default;
    virtual void OnInitialized(IGame& game) = 0;
    virtual void OnStateEnter(IGame& game, IState& state) = 0;
    virtual void OnStateUpdate(IGame& game, IState& state) = 0;
    virtual void OnStateFinish(IGame& game, IState& state, const StateArgs& args) = 0;
    virtual void OnExecute(IGame& game, ICommand& command) = 0;
};

class INextState {
public:
    virtual ~INextState() = default;
    virtual IState* GetNextState(IGame& game, const StateArgs& args) = 0;
};

class IStateListener {
public:
    virtual ~IStateListener() = default;
    virtual void OnStateFinish(IState& state, const StateArgs& args) = 0;
};

class IState {
public:
    virtual ~IState() = default;
    virtual void SetListener(IStateListener* listener) = 0;
    virtual INextState* NextState() const = 0;
    virtual void Enter(IGame& game) = 0;
    virtual void Update() = 0;
    virtual void Finish(const StateArgs& args) = 0;
    virtual bool IsValidate(IGame& game, ICommand& command) = 0;
    virtual void Execute(IGame& game, ICommand& command) = 0;
};

class IGameView {
public:
    virtual ~IGameView() = default;
};
class IStateView {
public:
    virtual ~IStateView() = default;
};

// Converts to the concrete type a state or rule expects; InvalidCastError otherwise.
template <typename To, typename From>
To& CastTo(From& value) {
    auto* converted = dynamic_cast<To*>(&value);
    if (converted == nullptr) {
        throw InvalidCastError(std::string("expected ") + typeid(To).name() + ", got " + typeid(value).name());
    }
    return *converted;
}

class BaseGame : public IGame, public IStateListener {
public:
    IState* CurrentState() const override { return _state; }
    void OnStateFinish(IState& state, const StateArgs& args) override;
    virtual void Initialized();
    virtual void Execute(ICommand& command);
    virtual bool IsValidate(ICommand& command);

    // Listeners are not owned; each is added once and heard in order of addition.
    void AddListener(IGameListener* listener);
    void RemoveListener(IGameListener* listener);
    // Performs the transition now, or when the last pause key goes.
    void NextState(IState* state);
    bool Paused() const { return !_pausedKeys.empty(); }
    void Pause(const std::string& key);
    void UnPause(const std::string& key);

protected:
    void Request();

private:
    // Adding or removing listeners from these callbacks is not supported; walking by index
    // up to the count at the start keeps such a mistake from touching freed memory.
    template <typename Call>
    void ForEachListener(Call&& call) {
        const size_t count = _listeners.size();
        for (size_t i = 0; i < count && i < _listeners.size(); ++i) call(*_listeners[i]);
    }

private:
    IState* _state = nullptr;
    IState* _nextState = nullptr;
    std::vector<IGameListener*> _listeners;
    std::vector<std::string> _pausedKeys;
    bool _requestWhenUnpaused = false;
};

template <typename T>
class BaseCommand : public ICommand {
public:
    // Never called by the framework: the current state interprets the command.
    virtual void OnExecute(T& /*game*/) {}
};

template <typename T>
class BaseState : public IState {
public:
    void SetListener(IStateListener* listener) override { _listener = listener; }
    INextState* NextState() const override { return _nextState.get(); }
    void Enter(IGame& iGame) override {
        game = &CastTo<T>(iGame);
        OnEnter(*game);
    }
    void Update() override { OnUpdate(); }
    void Finish(const StateArgs& args) override {
        OnFinish(args);
        if (_listener != nullptr) _listener->OnStateFinish(*this, args);
    }
    bool IsValidate(IGame& iGame, ICommand& command) override {
        return IsValidate(CastTo<T>(iGame), CastTo<BaseCommand<T>>(command));
    }
    void Execute(IGame& iGame, ICommand& command) override {
        Execute(CastTo<T>(iGame), CastTo<BaseCommand<T>>(command));
    }

    void SetNextState(std::shared_ptr<INextState> nextState) { _nextState = std::move(nextState); }

protected:
    virtual bool IsValidate(T& game, BaseCommand<T>& command) = 0;
    virtual void Execute(T& game, BaseCommand<T>& command) = 0;
    virtual void OnEnter(T& game) = 0;
    virtual void OnUpdate() = 0;
    virtual void OnFinish(const StateArgs& args) = 0;

    T* game = nullptr;

private:
    IStateListener* _listener = nullptr;
    std::shared_ptr<INextState> _nextState;
};

template <typename T>
class BaseNextState : public INextState {
public:
    IState* GetNextState(IGame& game, const StateArgs& args) override { return GetNextState(CastTo<T>(game), args); }

protected:
    virtual IState* GetNextState(T& game, const StateArgs& args) = 0;
};

// A rule that always leads to the same state.
class NextState : public INextState {
public:
    explicit NextState(IState* nextState) : _nextState(nextState) {}
    IState* GetNextState(IGame&, const StateArgs&) override { return _nextState; }

private:
    IState* _nextState;
};

}  // namespace blocks::puzzle
