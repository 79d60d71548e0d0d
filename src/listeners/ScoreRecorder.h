#pragma once
// Owns the running score: one point per filled cell placed plus the clear score, written into
// the game at once, shown with a short count-up, and kept as the mode's best score.
#include "platform/tween/Tween.h"
#include "puzzle_view/LattisListener.h"

namespace blocks::platform {
class Text;
}

namespace blocks::listeners {

class ScoreRecorder : public puzzle_view::LattisListener {
public:
    static constexpr float kCountUpSeconds = 0.2f;

    explicit ScoreRecorder(platform::Text* text = nullptr) : _txtScore(text) {}

    void SetupGame(board_view::LattisView& view) override;
    void InsertCommand(const puzzle::InsertCommand& command) override;
    void OnCleanUp(const puzzle::CleanUpResult& result) override;

    void SetScore(int score);
    int GetScore() const { return _score; }
    void IncrementScore(int amount);

private:
    void Show(int score);
    void OnCountUpComplete(int target);

    platform::Text* _txtScore;
    int _score = 0;
    platform::Tween animation;
};

}  // namespace blocks::listeners
