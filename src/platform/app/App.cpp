/*
 * Runs the game on SDL. App builds the engine, the services, the window or headless surface and
 * the sound; each RunFrame then applies the window look, feeds SDL events to the engine, steps it,
 * draws the scene and presents it. The nested Sdl owns the SDL handles and releases them in
 * dependency order. Window geometry comes from the services' store before the first show, is noted
 * while the window is in its normal state, and goes back through SaveWindowGeometry. A headless
 * run has no window, so the code using one checks for null.
 */
#include "platform/app/App.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "log/Log.h"
#include "platform/app/PngFile.h"
#include "platform/app/WindowGeometry.h"
#include "platform/audio/MixerAudio.h"
#include "platform/render/Fonts.h"
#include "platform/render/SdlPainter.h"

#ifndef BLOCKS_APP_VERSION
// Used when the build defines no version.
#define BLOCKS_APP_VERSION "0.0.0"
#endif

namespace blocks::platform {

const char* BuildVersion() { return BLOCKS_APP_VERSION; }

namespace {

// SDL keeps only its latest error text, so this has to be called before another SDL call can
// replace it.
std::runtime_error SdlFailure(const char* what) { return std::runtime_error(std::string(what) + ": " + SDL_GetError()); }

// Keys without an entry give nullopt and PumpEvents drops them; typed characters arrive separately
// as text input.
std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_TAB: return Key::Tab;
        case SDLK_SPACE: return Key::Space;
        default: return std::nullopt;
    }
}

// The layout at 1:1, shrunk to fit the desktop's usable height when that is smaller.
Vec2 WindowSizeThatFits() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return kLayoutSize;
    // With a usable height of 1000 the window gets at most 900. The cap at 1 keeps a tall display
    // from enlarging the layout, and one factor for both sides keeps its shape.
    float scale = std::min(1.0f, 0.9f * static_cast<float>(usable.h) / kLayoutSize.y);
    return kLayoutSize * scale;
}

// Below this the board's cells get too small to aim at; a display smaller still sets the limit.
Vec2 MinimumWindowSize() {
    Vec2 minimum = kLayoutSize * 0.6f;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        // The tightest of the two sides decides, and the cap at 1 means that a large display never
        // raises the minimum. If the minimum were 600 wide on a display 480 wide, both sides would
        // shrink to 0.8.
        float fit = std::min({1.0f, usable.w / minimum.x, usable.h / minimum.y});
        minimum = minimum * fit;
    }
    return minimum;
}

std::vector<WindowGeometry> UsableDisplays() {
    std::vector<WindowGeometry> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{};
        // A display whose bounds cannot be read is left out, so the list can be shorter than the
        // display count, or empty.
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
    }
    return displays;
}

constexpr int kIconSide = 128;

// An empty variable counts as unset. The callers are compiled on some platforms only, hence
// maybe_unused.
[[maybe_unused]] bool IsSet(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value && *value;
}

// A window needs the display of a graphical session: only the drivers of the X11 or Wayland
// display the session names are tried, never SDL's windowless fallbacks (which would run the
// game unseen). SDL_VIDEODRIVER, when set, chooses instead. Why there is none, if so.
std::optional<std::string> ChooseDisplayDriver() {
#if defined(__unix__) && !defined(__APPLE__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    if (IsSet("SDL_VIDEODRIVER")) return std::nullopt;
    std::string drivers;
    if (IsSet("DISPLAY")) drivers = "x11";
    // With both variables set the hint becomes "x11,wayland", which puts X11 first.
    if (IsSet("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    if (drivers.empty()) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    // SDL reads this hint while it starts video, so it has to be set before SDL_Init.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
#endif
    return std::nullopt;
}

bool ShowsNoWindow(const char* driver) {
    // A null driver becomes an empty name, since building a string from null is undefined.
    const std::string name = driver ? driver : "";
    return name.empty() || name == "dummy" || name == "offscreen" || name == "evdev";
}

// Headless runs are silent unless SDL_AUDIODRIVER names a driver: with "disk" the real mixer
// writes what it plays to SDL_DISKAUDIOFILE.
bool SoundWanted(const AppOptions& options) {
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    return !options.headless || (driver && *driver);
}

// Lets ShowAt work on an SDL window through the PlaceableWindow interface. It only borrows the
// window, so short-lived instances, as in NoteGeometry, are fine.
class SdlPlaceableWindow final : public PlaceableWindow {
public:
    explicit SdlPlaceableWindow(SDL_Window* window) : _window(window) {}
    WindowGeometry Geometry() const override {
        WindowGeometry g;
        SDL_GetWindowPosition(_window, &g.x, &g.y);
        SDL_GetWindowSize(_window, &g.width, &g.height);
        return g;
    }
    void Resize(int width, int height) override { SDL_SetWindowSize(_window, width, height); }
    void Move(int x, int y) override { SDL_SetWindowPosition(_window, x, y); }
    void Maximise() override { SDL_MaximizeWindow(_window); }
    // The frame's size arrives as an event of the window manager's: pumping them lets SDL
    // place the window's own area from then on.
    void Show() override {
        SDL_ShowWindow(_window);
        SDL_PumpEvents();
    }

private:
    SDL_Window* _window;
};

}  // namespace

// Owns the SDL objects. Every handle starts as null, or false for `ttf`, so the destructor can
// clean up after an Open that threw halfway.
struct App::Sdl {
    SDL_Window* window = nullptr;
    SDL_Surface* target = nullptr;  // headless: what the software renderer draws into
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlPainter> painter;
    bool ttf = false;
    std::optional<WindowGeometry> normalGeometry;  // last size and place while neither minimised nor maximised

    ~Sdl() {
        // The painter uses the renderer, and the renderer draws into the surface or window, so
        // they go in that order, with the libraries themselves last.
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
        if (window) SDL_DestroyWindow(window);
        if (ttf) TTF_Quit();
        SDL_Quit();
    }

    void Open(const AppOptions& options) {
        if (options.headless) {
            // The dummy driver needs no display; like the hint in ChooseDisplayDriver, it has to
            // be set before SDL_Init.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        } else if (auto missing = ChooseDisplayDriver()) {
            throw NoDisplayError(*missing);
        }
        SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            // A windowed run reports this as NoDisplayError, so a caller can tell a missing
            // display from other SDL failures by type.
            if (!options.headless) throw NoDisplayError(std::string("the display could not be opened: ") + SDL_GetError());
            throw SdlFailure("SDL_Init");
        }
        // SDL_VIDEODRIVER bypasses the choice above and may name a driver that starts without
        // error yet shows nothing, so the driver in use is checked after SDL_Init.
        if (const char* driver = SDL_GetCurrentVideoDriver(); !options.headless && ShowsNoWindow(driver)) {
            throw NoDisplayError(std::string("the video driver ") + (driver ? driver : "chosen") + " shows no window");
        }
        if (TTF_Init() != 0) throw SdlFailure("TTF_Init");
        // Set only after success, so that the destructor calls TTF_Quit only for a TTF_Init that
        // worked.
        ttf = true;
        if (options.headless) {
            // The surface has the layout's own size, so headless screenshots have the same
            // dimensions on every machine.
            target = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kLayoutSize.x), static_cast<int>(kLayoutSize.y), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
            if (!target) throw SdlFailure("SDL_CreateRGBSurfaceWithFormat");
            renderer = SDL_CreateSoftwareRenderer(target);
        } else {
            Vec2 size = WindowSizeThatFits();
            // Hidden until the first frame has placed it where the player left it.
            window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      static_cast<int>(size.x), static_cast<int>(size.y),
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
            if (!window) throw SdlFailure("SDL_CreateWindow");
            Vec2 minimum = MinimumWindowSize();
            SDL_SetWindowMinimumSize(window, static_cast<int>(minimum.x), static_cast<int>(minimum.y));
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            // Falls back to software drawing where no accelerated renderer can be made; this one
            // does not ask for vsync.
            if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer) throw SdlFailure("SDL_CreateRenderer");
        painter = std::make_unique<SdlPainter>(renderer, kLayoutSize, FindGameFont());
    }

    void SetIcon(const IconArt& art) {
        if (!window || art.empty()) return;
        std::vector<std::uint8_t> pixels = RasterIcon(art, kIconSide);
        // The surface uses `pixels` in place, without a copy, so the vector has to outlive it. A
        // row is 128 * 4 = 512 bytes.
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kIconSide, kIconSide, 32, kIconSide * 4,
                                                               SDL_PIXELFORMAT_RGBA32);
        if (!icon) return;
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }

    // The stored size and place, made safe for the displays there are now.
    WindowGeometry Fitted(const WindowGeometry& stored) const {
        // Reads back the minimum that Open gave the window, so a stored size is fitted to the same
        // limit.
        int minW = 0, minH = 0;
        SDL_GetWindowMinimumSize(window, &minW, &minH);
        return FitOnDisplays(stored, UsableDisplays(), minW, minH);
    }

    // Shows the window for the first time, at the stored size and place when there are some.
    void Show(const std::optional<WindowGeometry>& stored) {
        if (!window) return;
        std::optional<WindowGeometry> fitted;
        if (stored) fitted = Fitted(*stored);
        SdlPlaceableWindow placeable(window);
        ShowAt(placeable, fitted);
        NoteGeometry();
    }

    void NoteGeometry() {
        if (!window) return;
        // In these states the last normal geometry is kept; overwriting it would lose the size to
        // return to.
        if (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) return;
        normalGeometry = SdlPlaceableWindow(window).Geometry();
    }

    // Window points -> renderer pixels (they differ on high-density screens) -> layout.
    Vec2 ToLayout(int x, int y) const {
        float ratio = 1;
        if (window) {
            int points = 0, pixels = 0, unused = 0;
            SDL_GetWindowSize(window, &points, &unused);
            SDL_GetRendererOutputSize(renderer, &pixels, &unused);
            // A window 800 points wide with 1600 pixels gives a ratio of 2, so a click at x = 100
            // is pixel 200. The width's ratio serves both axes, and a zero width leaves it at 1.
            if (points > 0) ratio = static_cast<float>(pixels) / points;
        }
        return painter->PixelToLayout({x * ratio, y * ratio});
    }
};

// Builds the parts in dependency order: the services need the engine, and the injector can bind
// only what already exists. Open may throw; the members built so far are then destroyed, Sdl's
// destructor included.
App::App(AppOptions options) : _options(std::move(options)) {
    std::unique_ptr<FrameClock> clock;
    if (_options.headless) {
        // A fixed clock keeps game time independent of how fast the machine runs the frames.
        clock = std::make_unique<FixedFrameClock>(60);
    } else {
        clock = std::make_unique<RealFrameClock>();
    }
    _engine = std::make_unique<Engine>(std::move(clock));
    _services = std::make_unique<AppServices>(*_engine, _options.version.empty() ? BuildVersion() : _options.version);
    _engine->Injector().Bind(*_services);
    _sdl = std::make_unique<Sdl>();
    _sdl->Open(_options);
    // A headless run installs no opener, so it never launches a browser.
    if (!_options.headless) {
        _services->SetAddressOpener([](const std::string& address) {
            if (SDL_OpenURL(address.c_str()) == 0) return true;
            log::Warn("Address not opened: {}", SDL_GetError());
            return false;
        });
    }
    // Without wanted sound or a mixer that opens, SilentAudio takes its place, so an AudioOutput
    // is bound either way.
    if (auto mixer = SoundWanted(_options) ? MixerAudio::Open() : nullptr) {
        _audio = std::move(mixer);
    } else {
        _audio = std::make_unique<SilentAudio>();
    }
    _engine->Injector().Bind<AudioOutput>(*_audio);
    // SDL sends SDL_TEXTINPUT and SDL_TEXTEDITING only while text input is active.
    SDL_StartTextInput();
}

App::~App() {
    _engine.reset();  // components go before the renderer and the sound they may reference
    _audio.reset();
    _sdl.reset();
}

// Empties the whole SDL queue, so the engine step that follows in RunFrame sees all input received
// so far.
void App::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: _engine->RequestQuit(); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL turns touches into left-button events by default, marked with
                // SDL_TOUCH_MOUSEID, so this one branch serves mouse and finger.
                if (event.button.button != SDL_BUTTON_LEFT) break;
                _engine->QueuePointer({event.type == SDL_MOUSEBUTTONDOWN ? PointerInput::Kind::Down : PointerInput::Kind::Up,
                                       0, _sdl->ToLayout(event.button.x, event.button.y),
                                       event.button.which == SDL_TOUCH_MOUSEID});
                break;
            case SDL_MOUSEMOTION:
                _engine->PointerMove(_sdl->ToLayout(event.motion.x, event.motion.y));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // SDL repeats SDL_KEYDOWN for a held key, so SetKey can receive true several times
                // before one false.
                if (auto key = KeyOf(event.key.keysym.sym)) _engine->SetKey(*key, event.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT:
                // Committed text replaces the composition, so the unfinished characters are
                // removed first; otherwise they would remain beside the final ones.
                _engine->SetComposition({});
                _engine->AddTypedText(event.text.text);
                break;
            case SDL_TEXTEDITING: _engine->SetComposition(event.edit.text); break;
            case SDL_APP_WILLENTERBACKGROUND: _services->NotifyPause(true); break;
            case SDL_APP_DIDENTERFOREGROUND: _services->NotifyPause(false); break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    // Several events report the same pause state, so NotifyPause can receive one
                    // value twice in a row.
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: _services->NotifyPause(true); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN: _services->NotifyPause(false); break;
                    // SDL_WINDOWEVENT_SIZE_CHANGED also follows size changes made by the program
                    // itself, which SDL_WINDOWEVENT_RESIZED does not.
                    case SDL_WINDOWEVENT_MOVED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED: _sdl->NoteGeometry(); break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

// Background, icon and stored geometry as the game last set them; the window shows once they
// are applied, so it never flashes at a default place first.
void App::ApplyWindowLook() {
    // Nothing below runs, the first show included, until the services' revision differs from the
    // one last applied.
    if (_services->WindowLookRevision() == _lookRevision) return;
    _lookRevision = _services->WindowLookRevision();
    // Set before the window check, because headless frames use the letterbox colour too.
    _sdl->painter->letterbox = _services->BackgroundColor();
    if (!_sdl->window) return;
    // Compared first, so that a change of colour alone does not raster the icon again.
    if (_services->WindowIcon() != _appliedIcon) {
        _appliedIcon = _services->WindowIcon();
        _sdl->SetIcon(_appliedIcon);
    }
    if (!_shown) {
        _shown = true;
        std::optional<WindowGeometry> stored;
        // Without a store or a stored geometry the window shows at the size and centred position
        // Open gave it.
        if (auto* store = _services->GeometryStore()) stored = store->Load();
        _sdl->Show(stored);
    }
}

void App::SaveWindowGeometry() {
    if (!_sdl->window || !_services->GeometryStore()) return;
    _sdl->NoteGeometry();
    // Nothing is saved when the window was never seen in its normal state.
    if (!_sdl->normalGeometry) return;
    WindowGeometry geometry = *_sdl->normalGeometry;
    // The flag is saved beside the normal size, not the maximised one, so both the state and the
    // size to return to are kept.
    geometry.maximised = (SDL_GetWindowFlags(_sdl->window) & SDL_WINDOW_MAXIMIZED) != 0;
    if (!_services->GeometryStore()->Save(geometry)) {
        log::Warn("Window size and position not saved");
    }
}

void App::RunFrame() {
    // The look comes before the events, so the first frame shows the window before its events are
    // read.
    ApplyWindowLook();
    PumpEvents();
    _engine->Step();
    _sdl->painter->DrawScene(_engine->Canvas(), _engine->MainCamera());
    // A requested frame of 0 is treated as 1, and the equality test takes the picture in one frame
    // only. It has to happen before SDL_RenderPresent, after which the drawn pixels may no longer
    // be readable.
    if (!_options.screenshotPath.empty() && _engine->Time().frameCount == std::max(1L, _options.screenshotFrame)) {
        _screenshotWritten = SaveScreenshot(_options.screenshotPath);
    }
    SDL_RenderPresent(_sdl->renderer);
}

bool App::SaveScreenshot(const std::string& path) {
    int width = 0, height = 0;
    // This size is in pixels, so on a high-density screen the PNG is larger than the window's size
    // in points.
    SDL_GetRendererOutputSize(_sdl->renderer, &width, &height);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    // WritePng runs only when the pixels were read, so a failed read leaves no picture of an empty
    // surface.
    bool saved = SDL_RenderReadPixels(_sdl->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
                 WritePng(shot, path);
    if (saved) {
        log::Info("Screenshot written: {}", path);
    } else {
        log::Error("Screenshot not written: {}: {}", path, SDL_GetError());
    }
    SDL_FreeSurface(shot);
    return saved;
}

}  // namespace blocks::platform
