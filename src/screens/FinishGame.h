#pragma once
// The game-over dialog: the final score counting up, the mode's best, play again or home. A
// score above the mode's previous best (showing argument 3) gets a "New best!" line that pops
// in with a burst of cells.
#include <functional>
#include <string>

#include "gui/BaseDialog.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "puzzle/GameArgument.h"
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

class HightScoreBinding;

class FinishGame : public gui::BaseDialog {
public:
    static constexpr const char* kReset = "finish_reset";
    static constexpr const char* kHome = "finish_home";
    static constexpr const char* kNewBest = "New best!";
    static constexpr const char* kBurstCell = "Burst";

    platform::Text* _txtScore = nullptr;
    HightScoreBinding* bestText = nullptr;
    platform::SceneObject* newBest = nullptr;  // the "New best!" line; its children are the burst
    float _timeAnimScore = 0.1f;
    InterstitialHook ads;
    sound::Sounds* sounds = nullptr;

    void OnInject(const platform::Container& container) override;

    // Held weakly: a dialog that outlives its game screen no longer reaches it.
    void SetListener(IMenuInGameListener* listener) { _listener = listener; }
    int Score() const { return _score; }
    const puzzle::GameArgument& Argument() const { return _argument; }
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
    void Celebrate();

    retention::RateMeSystem* _rateMeSystem = nullptr;
    platform::Ref<IMenuInGameListener> _listener;
    int _score = 0;
    int _previousBest = -1;
    puzzle::GameArgument _argument = puzzle::GameArgument::Default();
    platform::Tween _countUp;
    bool _closing = false;
};

}  // namespace blocks::screens
