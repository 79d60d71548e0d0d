#pragma once
// Reports the start and the end of every game to analytics, with the counted milestones.
// A game ends once: by its end state, by a restart or by going home, whichever comes first.
#include <string>

#include "puzzle_view/LattisListener.h"

namespace blocks::analytics {
class Analytics;
}

namespace blocks::listeners {

class IGameScreen;
class ScoreRecorder;

class InGameTracker : public puzzle_view::LattisListener {
public:
    analytics::Analytics* _analytics = nullptr;
    ScoreRecorder* scoreRecorder = nullptr;
    IGameScreen* SceneGame = nullptr;
    int numBlockPlayed = 0;
    int numCleanUp = 0;

    void OnInject(const platform::Container& container) override;
    void SetupGame(board_view::LattisView& view) override;
    void InsertCommand(const puzzle::InsertCommand& command) override;
    void OnCleanUp(const puzzle::CleanUpResult& result) override;
    void EndGame(board_view::LattisView& view) override;

private:
    void TrackEnd(const std::string& reason);
    void SetScreenHooks(bool registered);
};

}  // namespace blocks::listeners
