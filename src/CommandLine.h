#pragma once
// What the command line hands to the game, the simulator and the data tool.
#include <cstdint>
#include <optional>
#include <string>

namespace blocks {

struct CommonOptions {
    std::string dataDir;       // empty: the user's data folder
    std::string assetsDir;     // the packaged files
    std::optional<std::uint64_t> seed;
    std::string remoteConfig;  // empty: no remote configuration
    std::string scoresUrl;     // the score service (game only); empty: this device's own leaderboards
};

struct GameOptions {
    CommonOptions common;
    bool headless = false;
    std::optional<long> frames;          // none: run until quit
    std::string screenshot;              // PNG path, empty for none
    long screenshotFrame = 0;
    bool autoplay = false;
    std::string demoAds;                 // demo ad network overrides (words as in its ad-unit ids)
    bool showFps = false;                // the frame-rate overlay
    std::string notificationAction;      // the game was opened from this reminder's action
};

struct SimOptions {
    CommonOptions common;
    std::string mode = "classic";
    long games = 100;
    std::string trace;
    bool json = false;
};

struct NotifyOptions {
    CommonOptions common;
    int waitSeconds = 300;  // how long a shown reminder's action can still open the game
};

struct DataToolOptions {
    CommonOptions common;
    std::string command;  // "export-master", "export-user" or "clear-user"
};

}  // namespace blocks
