/*
 * Keeps a fixed set of hidden pieces and reuses them for each burst. Burst starts one routine that
 * resets every piece, launches it with a velocity and spin worked out from its index, and hides
 * them all once the flight time is over. Motion2D carries the pieces in between while a tween
 * fades them.
 */
#include "screens/Confetti.h"

#include <cmath>
#include <numbers>

#include "board_view/Palette.h"
#include "gui/Widgets.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Motion2D.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ObjectTweens.h"

namespace blocks::screens {

namespace {

constexpr float kFadeAfter = 1.0f;
// Evenly spread without a random draw: the golden angle turns each piece from the last.
constexpr float kGoldenAngle = 2.39996323f;

}  // namespace

Confetti& Confetti::AddTo(platform::SceneObject& parent) {
    platform::SceneObject& object = gui::widgets::Placed(parent, "Confetti", {0, 0}, {0, 0});
    auto& confetti = object.AddComponent<Confetti>();
    for (int i = 0; i < kPieces; ++i) {
        const platform::Vec2 size = i % 3 == 0 ? platform::Vec2{10, 10} : platform::Vec2{7, 15};
        auto& piece = gui::widgets::Panel(object, "Piece", {0, 0}, size, board_view::Palette::CellElement(1 + i % 9),
                                          i % 3 == 0 ? 5.0f : 2.0f);
        piece.raycastTarget = false;
        piece.Owner().AddComponent<platform::Motion2D>();
        piece.Owner().SetActive(false);
        confetti._pieces.push_back(&piece);
    }
    return confetti;
}

void Confetti::Burst() {
    // An earlier flight left running would hide the pieces in the middle of the new one.
    if (_flight.IsRunning()) StopRoutine(_flight);
    _flight = StartRoutine(Fly(this));
}

platform::Routine Confetti::Fly(Confetti* self) {
    for (std::size_t i = 0; i < self->_pieces.size(); ++i) {
        platform::Image& piece = *self->_pieces[i];
        platform::SceneObject& object = piece.Owner();
        const float turn = kGoldenAngle * static_cast<float>(i);
        // Ranges from 0.35 to 1; the factor 7 keeps neighbours apart: pieces 0, 1 and 2 get 0.35,
        // 0.805 and 0.545.
        const float spread = 0.35f + 0.65f * static_cast<float>((i * 7) % 11) / 10.0f;
        object.SetActive(true);
        object.SetLocalPosition({std::cos(turn) * 60, std::sin(turn) * 12, 0});
        object.SetLocalRotation(std::fmod(turn * 57.3f, 360.0f));
        // A fade left from an interrupted burst would otherwise pull the restored alpha down
        // again.
        platform::KillTweens(piece);
        piece.color.a = 1;
        auto& motion = *object.GetComponent<platform::Motion2D>();
        motion.velocity = {std::cos(turn) * 260 * spread, 380 + 260 * spread * std::abs(std::sin(turn))};
        motion.gravityScale = 1;
        motion.angularVelocity = (i % 2 == 0 ? 1 : -1) * (200 + 40 * static_cast<float>(i % 5));
        // The latest start is 1.05 s and the fade lasts `kSeconds` - 1.06, so the last piece is
        // clear 0.01 s before the pieces are hidden.
        platform::TweenAlpha(piece, 0, kSeconds - kFadeAfter - 0.06f).SetDelay(kFadeAfter + 0.01f * static_cast<float>(i % 6));
    }
    co_await platform::WaitSeconds{kSeconds};
    for (platform::Image* piece : self->_pieces) piece->Owner().SetActive(false);
}

}  // namespace blocks::screens
