/*
 * Moves a game from state to state. A state's Finish calls OnStateFinish, which tells the
 * listeners, asks the state's rule for the successor and hands it to NextState; Request then
 * enters it, at once or when UnPause drops the last key. A state may finish inside its own Enter,
 * so one call can run through several states before it returns.
 */
#include "puzzle/Game.h"

#include <algorithm>
#include <stdexcept>

namespace blocks::puzzle {

void BaseGame::AddListener(IGameListener* listener) {
    if (std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end()) _listeners.push_back(listener);
}

void BaseGame::RemoveListener(IGameListener* listener) {
    auto found = std::find(_listeners.begin(), _listeners.end(), listener);
    if (found != _listeners.end()) _listeners.erase(found);
}

void BaseGame::Initialized() {
    ForEachListener([&](IGameListener& listener) { listener.OnInitialized(*this); });
}

void BaseGame::NextState(IState* state) {
    _nextState = state;
    if (Paused()) {
        _requestWhenUnpaused = true;
    } else {
        Request();
    }
}

void BaseGame::Request() {
    // Cleared before Enter, because the state may finish there while the game is paused and set
    // the flag again; clearing it afterwards would lose that transition.
    _requestWhenUnpaused = false;
    _state = _nextState;
    _state->SetListener(this);
    ForEachListener([&](IGameListener& listener) { listener.OnStateEnter(*this, *_state); });
    _state->Enter(*this);
}

void BaseGame::Pause(const std::string& key) {
    if (_pausedKeys.capacity() == 0) _pausedKeys.reserve(4);
    // Duplicates are kept: two pauses with one key need two UnPause calls, as each erases one
    // entry.
    _pausedKeys.push_back(key);
}

void BaseGame::UnPause(const std::string& key) {
    auto found = std::find(_pausedKeys.begin(), _pausedKeys.end(), key);
    if (found != _pausedKeys.end()) _pausedKeys.erase(found);
    if (!Paused() && _requestWhenUnpaused) Request();
}

void BaseGame::OnStateFinish(IState& /*state*/, const StateArgs& args) {
    // A snapshot: listeners may add or remove listeners while a state finishes.
    std::vector<IGameListener*> listeners = _listeners;
    for (IGameListener* listener : listeners) listener->OnStateFinish(*this, *_state, args);
    INextState* rule = _state->NextState();
    if (rule == nullptr) throw std::logic_error("a state without a next-state rule finished");
    NextState(rule->GetNextState(*this, args));
}

bool BaseGame::IsValidate(ICommand& command) { return _state != nullptr && _state->IsValidate(*this, command); }

void BaseGame::Execute(ICommand& command) {
    if (!IsValidate(command)) return;
    _state->Execute(*this, command);
    // The command may have finished the state, so listeners can hear OnExecute after the
    // transitions it caused.
    ForEachListener([&](IGameListener& listener) { listener.OnExecute(*this, command); });
}

}  // namespace blocks::puzzle
