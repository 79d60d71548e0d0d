// The browser's main loop: the page's animation frames drive the game, one frame each, and
// nothing here waits, so the page stays responsive. Run hands the loop to the browser and does
// not return; what its caller owns stays in place for as long as the page lives.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include "log/Log.h"
#include "platform/app/App.h"
#include "platform/storage/BrowserStorage.h"

extern "C" void blocks_page_quit();

namespace blocks::platform {

namespace {

App* gRunning = nullptr;

// The page's back gesture or button, as the back key: a press and a release.
void PushBackKey() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_AC_BACK;
        SDL_PushEvent(&event);
    }
}

// A page going out of sight may never come back (phones end hidden tabs): the game hears it
// at once, not at the next animation frame, which a hidden page does not get.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* change, void*) {
    if (!gRunning) return EM_FALSE;
    if (!change->hidden) return EM_FALSE;
    gRunning->Services().NotifyPause(true);
    gRunning->RunFrame();
    PersistStorage();
    return EM_FALSE;
}

}  // namespace

int App::Run() {
    gRunning = this;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_main_loop_arg(
        [](void* app) {
            auto* self = static_cast<App*>(app);
            if (self->GetEngine().QuitRequested()) {
                emscripten_cancel_main_loop();
                PersistStorage();
                blocks_page_quit();
                return;
            }
            self->RunFrame();
            PersistStorageWhenChanged();
        },
        this, 0, true);
    return 0;  // not reached: the browser runs the frames from here on
}

}  // namespace blocks::platform

extern "C" EMSCRIPTEN_KEEPALIVE void blocks_back_key() { blocks::platform::PushBackKey(); }
