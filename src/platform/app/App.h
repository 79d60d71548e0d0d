#pragma once
// The application: the engine plus a window (or, headless, an off-screen software
// renderer), the input pump and the main loop. SDL stays inside App.cpp.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/app/AppServices.h"
#include "platform/audio/Audio.h"
#include "platform/app/Engine.h"

namespace blocks::platform {

struct AppOptions {
    bool headless = false;                // dummy video, 60 Hz clock; no sound and no pacing unless SDL_AUDIODRIVER is set
    std::optional<long> frames;           // stop after this many frames
    std::string screenshotPath;           // PNG written after drawing frame `screenshotFrame`
    long screenshotFrame = 0;
    std::string title = "Blocks";
    std::string version;                  // empty: the build's version
};

// A window was asked for and there is no display to show it on; what() says why.
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class App {
public:
    // Throws NoDisplayError when a window was asked for and no display can take it, and
    // std::runtime_error when SDL cannot start otherwise.
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Engine& GetEngine() { return *_engine; }
    AppServices& Services() { return *_services; }
    // Bound in the container as AudioOutput; silent when there is no sound device.
    AudioOutput& Audio() { return *_audio; }

    // Runs frames until quit or the frame limit; 0 on success, 1 when a requested
    // screenshot could not be written.
    int Run();
    // One frame: input, engine step, drawing.
    void RunFrame();
    bool SaveScreenshot(const std::string& path);

private:
    struct Sdl;
    void PumpEvents();
    void ApplyWindowLook();
    void SaveWindowGeometry();

    AppOptions _options;
    std::unique_ptr<Engine> _engine;
    std::unique_ptr<AppServices> _services;
    std::unique_ptr<Sdl> _sdl;
    std::unique_ptr<AudioOutput> _audio;
    bool _screenshotWritten = false;
    int _lookRevision = -1;
    IconArt _appliedIcon;
    bool _shown = false;
};

// The build's version string.
const char* BuildVersion();

}  // namespace blocks::platform
