/*
 * Averages the frame rate over successive waiting periods, from the scene's frame count and real
 * time, and writes it to a label.
 */
#include "boot/FPSCounter.h"

#include <cmath>
#include <string>

#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

namespace blocks::boot {

platform::Color FPSCounter::ColorOf(int framesPerSec) {
    if (framesPerSec <= 9) return platform::Color::Hex(0xE53935);
    if (framesPerSec >= 20) return platform::Color::Hex(0x2E9E48);
    return platform::Color::Hex(0xE5B100);
}

void FPSCounter::OnStart() { StartRoutine(Measure(this)); }

platform::Routine FPSCounter::Measure(FPSCounter* self) {
    for (;;) {
        const platform::FrameTime start = self->GetScene()->Time();
        co_await platform::WaitSeconds{self->frequency};
        const platform::FrameTime now = self->GetScene()->Time();
        // The measured time is used, not the requested wait, which can overrun: 21 frames in 0.35
        // s give 60. A period of zero length is skipped, which avoids dividing by zero.
        const double seconds = now.realTime - start.realTime;
        if (seconds > 0) self->Show(static_cast<int>(std::lround((now.frameCount - start.frameCount) / seconds)));
    }
}

void FPSCounter::Show(int framesPerSec) {
    _framesPerSec = framesPerSec;
    if (!text) return;
    text->text = std::to_string(framesPerSec) + " fps";
    text->color = ColorOf(framesPerSec);
}

}  // namespace blocks::boot
