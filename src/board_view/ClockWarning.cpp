/*
 * Checks the game's countdown each frame and, while a timed game that has not ended has less than
 * kWarnSeconds left, has Show recolour the bar, its track and the clock from the current theme and
 * pulse the clock's scale.
 */
#include "board_view/ClockWarning.h"

#include <cmath>
#include <numbers>

#include "board_view/LattisView.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace blocks::board_view {

void ClockWarning::OnUpdate(const platform::FrameTime&) {
    const puzzle::LattisGame* game = gameView ? gameView->Game() : nullptr;
    const bool warning = game && game->masterMode.Timer.enable && game->ended == puzzle::EndGame::None &&
                         game->timeRemain < kWarnSeconds;
    Show(warning, game ? game->timeRemain : 0);
}

platform::Color ClockWarning::ColorOf(themes::ThemeEnum element) const {
    const themes::ThemeAsset& theme = _theme ? *_theme : *themes::BuiltinDayTheme();
    return theme.ColorOf(element, themes::BuiltinDayTheme()->ColorOf(element, platform::Color::White()));
}

void ClockWarning::Show(bool warning, float timeRemain) {
    // Outside a warning the colours are left alone, but the first call after a warning still
    // passes, to bring back the usual colours and a scale of 1.
    if (!warning && !_warning) return;
    _warning = warning;
    if (fill) fill->color = ColorOf(warning ? warningColor : normalFill);
    if (label) label->color = ColorOf(warning ? warningColor : normalLabel);
    if (back) back->color = ColorOf(warning ? warningBack : normalBack);
    if (!pulsing) return;
    // Up and back within each second, at its largest halfway through.
    const float second = timeRemain - std::floor(timeRemain);
    // With 4.25 s left the beat is 0.5 and the scale 1.04; with 4.5 s left the beat is 1 and the
    // scale 1.08.
    const float beat = warning ? 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * second) : 0;
    pulsing->SetLocalScale(1 + kPulse * beat);
}

}  // namespace blocks::board_view
