#include "screens/FinishGame.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "gui/BaseBuilder.h"
#include "platform/core/SceneObject.h"
#include "platform/di/Container.h"
#include "platform/ui/Image.h"
#include "platform/ui/ObjectTweens.h"
#include "platform/di/Container.h"
#include "platform/ui/Text.h"
#include "retention/RateMeSystem.h"
#include "screens/HightScoreBinding.h"
#include "screens/IMenuInGameListener.h"
#include "sound/Sounds.h"

namespace blocks::screens {

void FinishGame::OnInject(const platform::Container& container) {
    gui::BaseDialog::OnInject(container);
    if (!ads) ads = InterstitialsOf(container);
    sounds = container.Find<sound::Sounds>();
    _rateMeSystem = container.Find<retention::RateMeSystem>();
}

void FinishGame::OnShow(const base::Arguments& args) {
    BaseDialog::OnShow(args);
    _score = ShowingArg<int>(1, 0);
    _argument = ShowingArg<std::optional<puzzle::GameArgument>>(2, puzzle::GameArgument::Default())
                    .value_or(puzzle::GameArgument::Default());
    _previousBest = ShowingArg<int>(3, -1);
    ShowScore(0);
    if (sounds) sounds->PlayBGM(sound::Sounds::BGM_GAME_OVER);
    if (bestText) bestText->SetModeId(_argument.modeId);
    if (newBest) newBest->SetActive(false);
}

void FinishGame::OnHide(const base::Arguments& args) {
    BaseDialog::OnHide(args);
    if (sounds) sounds->PlayBGM(sound::Sounds::BGM_MAIN_MENU);
}

bool FinishGame::IsNewBest() const { return !_argument.tutorial && _previousBest > 0 && _score > _previousBest; }

void FinishGame::FinishShowing() {
    BaseDialog::FinishShowing();
    _countUp = platform::TweenValue(*this, Owner(), 0, static_cast<float>(_score), _timeAnimScore,
                                    [this](float value) { ShowScore(static_cast<int>(value)); });
    if (IsNewBest()) Celebrate();
}

// The line pops in; each burst cell flies out from it, turning once, and fades.
void FinishGame::Celebrate() {
    if (!newBest) return;
    newBest->SetActive(true);
    newBest->SetLocalScale(0.3f);
    platform::TweenLocalScale(*newBest, platform::Vec3::One(), 0.35f).SetEase(platform::Ease::OutBack);
    for (std::size_t i = 0; i < newBest->ChildCount(); ++i) {
        platform::SceneObject& cell = newBest->Child(i);
        auto* image = cell.GetComponent<platform::Image>();
        if (!image || cell.Name() != kBurstCell) continue;
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(newBest->ChildCount());
        const platform::Vec3 to{std::cos(angle) * 200, std::sin(angle) * 45, 0};
        cell.SetLocalPosition({});
        image->color.a = 1;
        platform::TweenLocalPosition(cell, to, 0.7f).SetEase(platform::Ease::OutQuad);
        platform::TweenLocalRotation(cell, 180, 0.7f);
        platform::TweenAlpha(*image, 0, 0.35f).SetDelay(0.45f);
    }
}

void FinishGame::ShowScore(int score) {
    if (_txtScore) _txtScore->text = std::to_string(score);
}

void FinishGame::OnReset() {
    if (auto* listener = _listener.Get()) listener->Reset();
}

void FinishGame::OnGotoHome() {
    if (auto* listener = _listener.Get()) listener->OnGotoHome();
}

bool FinishGame::IsNeedShowRateMe() const {
    if (_argument.tutorial || !_rateMeSystem) return false;
    return _rateMeSystem->IsNeedShowEnjoying(_score);
}

void FinishGame::ProcessClose(std::function<void()> eventHide, const char* placement) {
    // One choice per showing: a second tap while hiding would run a second action.
    if (_closing) return;
    _closing = true;
    if (auto builder = Builder()) builder->EventHide.Add(std::move(eventHide));
    // The enjoying question takes the interstitial's place; the dialog closes when it is answered.
    if (IsNeedShowRateMe()) {
        _rateMeSystem->ShowEnjoying([this] { Hide(); });
        return;
    }
    OfferInterstitial(ads, placement);
    Hide();
}

}  // namespace blocks::screens
