#pragma once
// A short burst of confetti: small pieces in the cells' colours of the theme that fly up from
// a line, tumble down and fade, all within two seconds. They take no pointer, so a tap goes to
// whatever lies under them. The spread is worked out from each piece's number, not drawn from
// the game's random numbers, which the deals use.
#include <vector>

#include "platform/core/Component.h"
#include "platform/routine/RoutineScheduler.h"

namespace blocks::platform {
class Image;
class SceneObject;
}  // namespace blocks::platform

namespace blocks::screens {

class Confetti final : public platform::Component {
public:
    static constexpr int kPieces = 36;
    static constexpr float kSeconds = 1.6f;  // from the burst to the last piece gone

    // Builds the pieces, hidden, under `parent`; they start from its origin.
    static Confetti& AddTo(platform::SceneObject& parent);

    void Burst();
    bool Flying() const { return _flight.IsRunning(); }
    const std::vector<platform::Image*>& Pieces() const { return _pieces; }

private:
    static platform::Routine Fly(Confetti* self);

    std::vector<platform::Image*> _pieces;
    platform::RoutineHandle _flight;
};

}  // namespace blocks::screens
