#pragma once
// Whether a game that ran out of moves is offered a revive. The rules are tried in order and
// each refusal writes its developer log line; an offer counts when it is made, taken or not.
#include <functional>

#include "puzzle/GameArgument.h"
#include "puzzle/Mode.h"

namespace blocks::revive {

class ReviveOffer {
public:
    // A new game object starts with no offers made.
    void Reset() { _count = 0; }
    int Count() const { return _count; }

    // True when the revive dialog is to be shown; `rewardedReady` is asked last, only when
    // every other rule allows the offer.
    bool TryOffer(const puzzle::MasterMode& mode, const puzzle::GameArgument& argument,
                  const std::function<bool()>& rewardedReady);

private:
    int _count = 0;
};

}  // namespace blocks::revive
