#include "screens/FinishGame.h"

#include <optional>
#include <string>

#include "gui/BaseBuilder.h"
#include "platform/ui/ObjectTweens.h"
#include "platform/ui/Text.h"
#include "screens/HightScoreBinding.h"
#include "screens/IMenuInGameListener.h"

namespace blocks::screens {

void FinishGame::OnShow(const base::Arguments& args) {
    BaseDialog::OnShow(args);
    _score = ShowingArg<int>(1, 0);
    _argument = ShowingArg<std::optional<puzzle::GameArgument>>(2, puzzle::GameArgument::Default())
                    .value_or(puzzle::GameArgument::Default());
    ShowScore(0);
    if (bestText) bestText->SetModeId(_argument.modeId);
}

void FinishGame::FinishShowing() {
    BaseDialog::FinishShowing();
    _countUp = platform::TweenValue(*this, Owner(), 0, static_cast<float>(_score), _timeAnimScore,
                                    [this](float value) { ShowScore(static_cast<int>(value)); });
}

void FinishGame::ShowScore(int score) {
    if (_txtScore) _txtScore->text = std::to_string(score);
}

void FinishGame::OnReset() {
    if (_listener) _listener->Reset();
}

void FinishGame::OnGotoHome() {
    if (_listener) _listener->OnGotoHome();
}

// The rate-me prompt arrives with its subsystem; until then only a tutorial game is decided.
bool FinishGame::IsNeedShowRateMe() const { return false; }

void FinishGame::ProcessClose(std::function<void()> eventHide, const char* placement) {
    // One choice per showing: a second tap while hiding would run a second action.
    if (_closing) return;
    _closing = true;
    if (auto builder = Builder()) builder->EventHide.Add(std::move(eventHide));
    OfferInterstitial(ads, placement);
    Hide();
}

}  // namespace blocks::screens
