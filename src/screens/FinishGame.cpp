/*
 * Shows the result of a finished game and carries out the player's choice of what comes next.
 * OnShow reads the showing arguments and fills the card with the score at 0; FinishShowing then
 * counts the score up and celebrates a new best. Both buttons and the back key end in
 * ProcessClose, which hangs the chosen action on the hide event, so the game screen is told
 * through the listener as the dialog hides.
 */
#include "screens/FinishGame.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "data/Data.h"
#include "gui/BaseBuilder.h"
#include "puzzle/Mode.h"
#include "screens/Confetti.h"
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
    // A hook that was set before injection is kept.
    if (!ads) ads = InterstitialsOf(container);
    sounds = container.Find<sound::Sounds>();
    _rateMeSystem = container.Find<retention::RateMeSystem>();
}

void FinishGame::OnShow(const base::Arguments& args) {
    BaseDialog::OnShow(args);
    // The indexes must match the order in which Game::OpenFinishGame passes its values; argument
    // 0, the board, is not read here.
    _score = ShowingArg<int>(1, 0);
    _argument = ShowingArg<std::optional<puzzle::GameArgument>>(2, puzzle::GameArgument::Default())
                    .value_or(puzzle::GameArgument::Default());
    _previousBest = ShowingArg<int>(3, -1);
    _tally = ShowingArg<puzzle::GameTally>(4, puzzle::GameTally{});
    // Must be set before ShowSummary, which uses it for the time's text and tile.
    _timed = data::Data::Get<puzzle::MasterMode>(_argument.modeId).Timer.enable;
    ShowScore(0);
    ShowSummary();
    if (sounds) sounds->PlayBGM(sound::Sounds::BGM_GAME_OVER);
    if (bestText) bestText->SetModeId(_argument.modeId);
    // An earlier showing may have left the line visible.
    if (newBest) newBest->SetActive(false);
}

void FinishGame::OnHide(const base::Arguments& args) {
    BaseDialog::OnHide(args);
    if (sounds) sounds->PlayBGM(sound::Sounds::BGM_MAIN_MENU);
}

// With a previous best of 1200, a score of 1200 is no new best and 1201 is. A previous best of 0
// (no record yet) or -1 (argument not given) never counts as beaten.
bool FinishGame::IsNewBest() const { return !_argument.tutorial && _previousBest > 0 && _score > _previousBest; }

void FinishGame::FinishShowing() {
    BaseDialog::FinishShowing();
    _countUp = platform::TweenValue(*this, Owner(), 0, static_cast<float>(_score), _timeAnimScore,
                                    [this](float value) { ShowScore(static_cast<int>(value)); });
    if (IsNewBest()) Celebrate();
}

// The line pops in under the confetti, and the jingle plays (an effect: the effects switch
// silences it).
void FinishGame::Celebrate() {
    if (sounds) sounds->Play(sound::Sounds::NEW_BEST);
    if (confetti) confetti->Burst();
    if (!newBest) return;
    newBest->SetActive(true);
    // Shrunk before the tween starts, so the line grows from 0.3 to full size on each celebration;
    // OutBack overshoots a little before it settles.
    newBest->SetLocalScale(0.3f);
    platform::TweenLocalScale(*newBest, platform::Vec3::One(), 0.35f).SetEase(platform::Ease::OutBack);
}

std::string FinishGame::TimeText(float seconds) {
    // Rounds to whole seconds first, so 125.6 becomes 126 and reads "2:06". Negative times read
    // "0:00", and an hour reads "60:00", as there is no hours part.
    const int whole = std::max(0, static_cast<int>(std::lround(seconds)));
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

std::string FinishGame::FigureText(Figure figure) const {
    switch (figure) {
        case kLines: return std::to_string(_tally.linesCleared);
        case kPieces: return std::to_string(_tally.piecesPlaced);
        case kStreak: return std::to_string(_tally.longestStreak);
        case kTime: return _timed ? TimeText(_tally.secondsPlayed) : std::string();
        case kFigureCount: break;
    }
    return {};
}

void FinishGame::ShowSummary() {
    for (int figure = 0; figure < kFigureCount; ++figure) {
        if (platform::Text* text = figures[static_cast<std::size_t>(figure)]) text->text = FigureText(static_cast<Figure>(figure));
    }
    // The time's tile only in a timed mode; the row closes up without it.
    if (platform::Text* time = figures[kTime]) time->Owner().Parent()->SetActive(_timed);
    if (linesCaption) {
        const bool rings = data::Data::Get<puzzle::MasterMode>(_argument.modeId).Shape == puzzle::Shape::QUAD;
        linesCaption->text = rings ? "RINGS" : "LINES";
    }
}

void FinishGame::ShowScore(int score) {
    if (_txtScore) _txtScore->text = std::to_string(score);
}

void FinishGame::OnReset() {
    // The listener is a weak reference: once the game screen is gone this does nothing.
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
    // Added before either path below can call Hide, or the action would miss the event it waits
    // for.
    if (auto builder = Builder()) builder->EventHide.Add(std::move(eventHide));
    // The enjoying question takes the interstitial's place; the dialog closes when it is answered.
    if (IsNeedShowRateMe()) {
        // Hiding is left to the callback, hence the return: going on would close the dialog under
        // the question.
        _rateMeSystem->ShowEnjoying([this] { Hide(); });
        return;
    }
    OfferInterstitial(ads, placement);
    Hide();
}

}  // namespace blocks::screens
