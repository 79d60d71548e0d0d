// The browser's main loop: the page's animation frames drive the game, one frame each, and
// nothing here waits, so the page stays responsive. Run hands the loop to the browser and does
// not return; what its caller owns stays in place for as long as the page lives.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/app/App.h"
#include "platform/storage/BrowserStorage.h"
#include "platform/ui/Controls.h"

extern "C" void blocks_page_quit();
extern "C" void blocks_page_keyboard(int shown);

namespace blocks::platform {

namespace {

App* gRunning = nullptr;
bool gKeyboardShown = false;

void PushKey(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }
}

// Text from the page's keyboard field, in pieces that fit an SDL text event, never cutting a
// character in two.
void PushTypedText(const char* text) {
    std::size_t length = std::strlen(text);
    constexpr std::size_t kRoom = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;
    for (std::size_t start = 0; start < length;) {
        std::size_t size = std::min(kRoom, length - start);
        while (size > 0 && start + size < length && (static_cast<unsigned char>(text[start + size]) & 0xC0) == 0x80) --size;
        if (size == 0) break;
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::memcpy(event.text.text, text + start, size);
        SDL_PushEvent(&event);
        start += size;
    }
}

// A phone shows its keyboard only for a focused field of the page: the page keeps one out of
// sight and focuses it while a text input of the game is selected.
void FollowTextInput(Engine& engine) {
    SceneObject* selected = engine.Events().Selected();
    bool wanted = selected && selected->GetComponent<TextInput>() != nullptr;
    if (wanted == gKeyboardShown) return;
    gKeyboardShown = wanted;
    blocks_page_keyboard(wanted ? 1 : 0);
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
            FollowTextInput(self->GetEngine());
            PersistStorageWhenChanged();
        },
        this, 0, true);
    return 0;  // not reached: the browser runs the frames from here on
}

}  // namespace blocks::platform

// What the page hands the game: its back gesture or button, and the keyboard field's text and
// keys (1 Backspace, 2 Enter).
extern "C" EMSCRIPTEN_KEEPALIVE void blocks_back_key() { blocks::platform::PushKey(SDLK_AC_BACK); }
extern "C" EMSCRIPTEN_KEEPALIVE void blocks_typed_text(const char* text) { blocks::platform::PushTypedText(text); }
extern "C" EMSCRIPTEN_KEEPALIVE void blocks_edit_key(int key) {
    if (key == 1) blocks::platform::PushKey(SDLK_BACKSPACE);
    if (key == 2) blocks::platform::PushKey(SDLK_RETURN);
}
