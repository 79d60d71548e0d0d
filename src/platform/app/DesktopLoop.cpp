// The desktop's main loop: frames paced to the display (or as fast as they go, headless)
// until the game quits or the frame limit.
#include "platform/app/App.h"

#include <SDL.h>

#include "log/Log.h"

namespace blocks::platform {

int App::Run() {
    Uint64 frequency = SDL_GetPerformanceFrequency();
    // A sound device plays in real time; a headless run that plays through one keeps its pace,
    // or a second of the game would be a fraction of a second of what is heard.
    const bool paced = !_options.headless || _audio->IsAudible();
    while (!_engine->QuitRequested()) {
        if (_options.frames && _engine->Time().frameCount >= *_options.frames) break;
        Uint64 started = SDL_GetPerformanceCounter();
        RunFrame();
        if (!paced) continue;
        double budget = 1.0 / _engine->TargetFrameRate();
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - started) / frequency;
        if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000));
    }
    SaveWindowGeometry();
    if (!_options.screenshotPath.empty() && !_screenshotWritten) {
        log::Error("Screenshot not written: {} (frame {} was not reached or saving failed)", _options.screenshotPath,
                   _options.screenshotFrame);
        return 1;
    }
    return 0;
}

}  // namespace blocks::platform
