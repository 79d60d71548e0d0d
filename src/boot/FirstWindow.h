#pragma once
// Which window a start opens: a pending first-open tutorial, else the saved unfinished
// game, else the home screen.
#include <string>

#include "puzzle/GameArgument.h"

namespace blocks::boot {

struct FirstWindow {
    enum class Kind { TutorialGame, SavedGame, Home };
    Kind kind = Kind::Home;
    puzzle::GameArgument argument;  // for the two game kinds
};

// The id of the first master tutorial that opens at first start and is not finished, or
// empty. Looking a tutorial up creates its user record when it is missing.
std::string FindFirstOpenTutorial();

FirstWindow ChooseFirstWindow();

}  // namespace blocks::boot
