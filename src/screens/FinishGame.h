#pragma once
// The game-over dialog: the final score counting up, the mode's best, what the game achieved
// (showing argument 4, its tally: lines or rings, pieces, the longest clearing streak and, in
// a timed mode, the time played), play again or home. A score above the mode's previous best
// (showing argument 3) gets a "New best!" line that pops in under a burst of confetti, with a
// rising jingle.
#include <array>
#include <functional>
#include <string>

#include "gui/BaseDialog.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "puzzle/GameArgument.h"
#include "puzzle/GameTally.h"
#include "screens/IMenuInGameListener.h"
#include "screens/InterstitialHook.h"

namespace blocks::platform {
class SceneObject;
class Text;
}  // namespace blocks::platform
namespace blocks::retention {
class RateMeSystem;
}

namespace blocks::sound {
class Sounds;
}

namespace blocks::screens {

class Confetti;
class HightScoreBinding;

class FinishGame : public gui::BaseDialog {
public:
    static constexpr const char* kReset = "finish_reset";
    static constexpr const char* kHome = "finish_home";
    static constexpr const char* kNewBest = "New best!";

    // The summary's figures, in the order they are laid out.
    enum Figure { kLines, kPieces, kStreak, kTime, kFigureCount };

    platform::Text* _txtScore = nullptr;
    HightScoreBinding* bestText = nullptr;
    platform::SceneObject* newBest = nullptr;  // the "New best!" line
    Confetti* confetti = nullptr;
    std::array<platform::Text*, kFigureCount> figures{};
    platform::Text* linesCaption = nullptr;  // "LINES", or "RINGS" on the ring board
    float _timeAnimScore = 0.1f;
    InterstitialHook ads;
    sound::Sounds* sounds = nullptr;

    void OnInject(const platform::Container& container) override;

    // Held weakly: a dialog that outlives its game screen no longer reaches it.
    void SetListener(IMenuInGameListener* listener) { _listener = listener; }
    int Score() const { return _score; }
    const puzzle::GameArgument& Argument() const { return _argument; }
    const puzzle::GameTally& Tally() const { return _tally; }
    // A figure as the summary shows it; the time is empty in an untimed mode.
    std::string FigureText(Figure figure) const;
    static std::string TimeText(float seconds);
    // The game beat a best there was (a first game of a mode beats nothing).
    bool IsNewBest() const;

    void OnShow(const base::Arguments& args) override;
    void FinishShowing() override;
    void OnHide(const base::Arguments& args) override;
    void OnClickReset() { ProcessClose([this] { OnReset(); }, kReset); }
    void OnClickHome() { ProcessClose([this] { OnGotoHome(); }, kHome); }
    void OnBackKey() override { OnClickReset(); }
    void OnReset();
    void OnGotoHome();
    bool IsNeedShowRateMe() const;

private:
    void ProcessClose(std::function<void()> eventHide, const char* placement);
    void ShowScore(int score);
    void ShowSummary();
    void Celebrate();

    retention::RateMeSystem* _rateMeSystem = nullptr;
    platform::Ref<IMenuInGameListener> _listener;
    int _score = 0;
    int _previousBest = -1;
    puzzle::GameTally _tally;
    bool _timed = false;
    puzzle::GameArgument _argument = puzzle::GameArgument::Default();
    platform::Tween _countUp;
    bool _closing = false;
};

}  // namespace blocks::screens
