#pragma once
// A debugging overlay: the measured frame rate, refreshed every `frequency` seconds, red at 9
// or less, green at 20 or more, yellow between.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace blocks::platform {
class Text;
}

namespace blocks::boot {

class FPSCounter : public platform::Component {
public:
    explicit FPSCounter(platform::Text& label) : text(&label) {}

    platform::Text* text;
    float frequency = 0.3f;
    int FramesPerSec() const { return _framesPerSec; }

    static platform::Color ColorOf(int framesPerSec);

protected:
    void OnStart() override;

private:
    static platform::Routine Measure(FPSCounter* self);
    void Show(int framesPerSec);

    int _framesPerSec = 0;
};

}  // namespace blocks::boot
