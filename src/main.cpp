// The blocks executable: the game (default), the balance simulator and the data tool.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <limits>

#include "Version.h"
#include "log/Log.h"
#include "CommandLine.h"
#if HAVE_BLOCKS_SIM
#include "sim/Sim.h"
#endif
#if HAVE_BLOCKS_DATA_TOOL
#include "data/tool/DataTool.h"
#endif
#if HAVE_BLOCKS_BOOT
#include "boot/RunGame.h"
#include "platform/services/ads/DemoAdSettings.h"
#endif

namespace {

// Exit code for a refused command line; failures while running return 1.
constexpr int kBadArguments = 2;
// What a person or a test may ask for; larger numbers are typing mistakes.
constexpr long kMaxFrames = 1'000'000'000;  // about 190 days at 60 frames a second
constexpr long kMaxSimGames = 1'000'000;

// Next to the binary in a build folder; under share/ when installed (PREFIX/bin/blocks with
// PREFIX/share/blocks/assets).
std::string DefaultPackagedFiles() {
    std::error_code error;
    // On Linux this link names the running binary. Where it cannot be read, the relative "assets"
    // is resolved against the working directory.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "assets";
    const auto nextToBinary = exe.parent_path() / "assets";
    // For /usr/bin/blocks this gives /usr/share/blocks/assets.
    const auto installed = exe.parent_path().parent_path() / "share" / "blocks" / "assets";
    // The installed folder is taken only when it exists and the one beside the binary does not; if
    // neither exists, the path beside the binary is returned.
    if (!std::filesystem::exists(nextToBinary, error) && std::filesystem::exists(installed, error)) {
        return installed.string();
    }
    return nextToBinary.string();
}

// An option that takes a whole number between two bounds; anything else is refused with
// the bounds in the reason, never wrapped or clamped.
template <typename T>
CLI::Option* AddWholeNumber(CLI::App& command, const std::string& name, T lowest, T highest,
                            std::function<void(T)> store, const std::string& help) {
    // Everything is captured by value, because the parser calls this after AddWholeNumber has
    // returned.
    auto read = [name, lowest, highest, store = std::move(store)](const std::string& text) {
        T value{};
        // from_chars skips no spaces and accepts no plus sign, and no minus for an unsigned T.
        // Comparing `end` with the end of the text refuses trailing characters: "12x" parses as 12
        // but stops one character early.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest) {
            // ValidationError is a ParseError, so it leaves through the handler around app.parse
            // in main and ends with kBadArguments.
            throw CLI::ValidationError(name, "expected a whole number from " + std::to_string(lowest) + " to " +
                                                 std::to_string(highest) + ", got \"" + text + "\"");
        }
        store(value);
    };
    // Registered as a string option, so that the text reaches `read` unconverted.
    return command.add_option_function<std::string>(name, read, help);
}

// Why a file cannot be written at `path`; empty when its folder is there to take it.
std::string OutputFileProblem(const std::string& path) {
    if (path.empty()) return "needs a file name";
    std::filesystem::path file(path);
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return path + " is a folder";
    // A bare name such as "shot.png" has an empty parent path, which means the current folder.
    std::filesystem::path folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    if (!std::filesystem::is_directory(folder, error)) return "the folder " + folder.string() + " does not exist";
    // The folder is tested because the file itself need not exist yet.
    if (::access(folder.c_str(), W_OK) != 0) return "the folder " + folder.string() + " cannot be written";
    return {};
}

}  // namespace

// Declares all options, parses them, makes the checks that need more than one value's syntax, and
// only then runs one command: sim, data, notify or, without a subcommand, the game. The #if blocks
// decide which of these a build can run. Bad arguments return 2, an exception from the command
// returns 1, and otherwise the command's own result is the exit code.
int main(int argc, char** argv) {
    // Comes before anything that might log, so that standard output carries no log lines.
    blocks::log::UseStandardError();
    blocks::CommonOptions common;
    std::string logLevel = "info";

    CLI::App app{"Blocks: a block-placing puzzle on an 8 x 8 board"};
    app.set_version_flag("--version", BLOCKS_VERSION);
    // The app and the subcommands given these options write into the same `common` and `logLevel`,
    // so `blocks --seed 5 sim` and `blocks sim --seed 5` set the same seed.
    auto addCommon = [&](CLI::App& command) {
        command.add_option("--data-dir", common.dataDir, "folder of the stored settings (default: the user's data folder)");
        command.add_option("--assets", common.assetsDir, "folder of the packaged files (default: next to the binary)");
        // The stored callback refers to main's locals, so the parse has to happen while they are
        // alive, as it does below.
        AddWholeNumber<std::uint64_t>(command, "--seed", 0, std::numeric_limits<std::uint64_t>::max(),
                                      [&](std::uint64_t seed) { common.seed = seed; },
                                      "seed of the random generator (default: random)");
        command.add_option("--remote-config", common.remoteConfig, "remote configuration document: FILE or http(s) URL");
        command.add_option("--log-level", logLevel, "trace, debug, info, warn, error or off");
    };
    addCommon(app);

    blocks::GameOptions game;
    app.add_flag("--headless", game.headless, "no window or sound device, fixed 60 Hz clock");
    AddWholeNumber<long>(app, "--frames", 0, kMaxFrames, [&](long frames) { game.frames = frames; },
                         "stop after this many frames");
    auto* screenshot = app.add_option("--screenshot", game.screenshot, "write a PNG of one frame");
    // Refused without --screenshot, through the `needs` below.
    AddWholeNumber<long>(app, "--at-frame", 0, kMaxFrames, [&](long frame) { game.screenshotFrame = frame; },
                         "frame of the screenshot")
        ->needs(screenshot);
    app.add_flag("--autoplay", game.autoplay, "a built-in player plays through the input path");
    app.add_option("--demo-ads", game.demoAds,
                   "demo ad network behaviour, e.g. \"delay-0.1,rewarded:fail-2\" (words: delay-S fail-N never length-S)");
    app.add_flag("--show-fps", game.showFps, "show the frame rate in a corner");
    app.add_option("--notification-action", game.notificationAction, "opened from the action of this reminder");
    app.add_option("--scores-url", common.scoresUrl, "score service (blocks-scores) address, http(s)://HOST:PORT")
        ->check([](const std::string& url) {
            return url.starts_with("http://") || url.starts_with("https://") ? std::string()
                                                                              : std::string("not an http(s) address");
        });

    blocks::SimOptions sim;
    auto* simCommand = app.add_subcommand("sim", "play whole games on the puzzle core and report balance figures");
    addCommon(*simCommand);
    simCommand->add_option("--mode", sim.mode, "mode id");
    AddWholeNumber<long>(*simCommand, "--games", 0, kMaxSimGames, [&](long games) { sim.games = games; },
                         "number of games");
    auto* trace = simCommand->add_option("--trace", sim.trace, "write one JSON line per event to FILE");
    simCommand->add_flag("--json", sim.json, "print the report as one JSON object");

    blocks::DataToolOptions dataTool;
    auto* dataCommand = app.add_subcommand("data", "authoring operations on the data documents");
    addCommon(*dataCommand);
    // The options of `data` are taken after the operation too: `data clear-user --data-dir DIR`.
    auto addOperation = [&](const char* name, const char* help) {
        // `name` is copied into the callback as a pointer, which stays valid because every caller
        // passes a string literal.
        dataCommand->add_subcommand(name, help)->fallthrough()->callback([&dataTool, name] { dataTool.command = name; });
    };
    addOperation("export-master", "write the master document under --assets");
    addOperation("export-user", "write the user document under --assets");
    addOperation("clear-user", "delete every stored setting");
    addOperation("build-blacklist", "build the name filter's patterns from the word lists under --assets");
    // `data` without an operation is a parse error, so dataTool.command is set whenever the tool
    // runs.
    dataCommand->require_subcommand(1);

    blocks::NotifyOptions notify;
    auto* notifyCommand = app.add_subcommand("notify", "show the reminders that are due (run it from a timer)");
    addCommon(*notifyCommand);
    // The wait is limited to 86,400 seconds, which is one day.
    notifyCommand->add_option("--wait", notify.waitSeconds, "seconds a reminder's action can open the game")
        ->check(CLI::Range(0, 86'400));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 reports --help and --version as ParseErrors with exit code 0; app.exit prints
        // their text.
        if (error.get_exit_code() == 0) return app.exit(error);
        std::cerr << error.what() << "\n";
        // Replaces CLI11's own error codes, so that every refused argument ends with the same exit
        // code.
        return kBadArguments;
    }
    auto badArgument = [](const std::string& reason) {
        std::cerr << reason << "\n";
        return kBadArguments;
    };
    if (!blocks::log::SetLevel(logLevel)) return badArgument("unknown log level: " + logLevel);
    // count() tells whether the option was given, so an empty file name is checked and not
    // mistaken for an absent option.
    if (screenshot->count() > 0) {
        if (auto problem = OutputFileProblem(game.screenshot); !problem.empty()) return badArgument("--screenshot: " + problem);
    }
    if (trace->count() > 0) {
        if (auto problem = OutputFileProblem(sim.trace); !problem.empty()) return badArgument("--trace: " + problem);
    }
#if HAVE_BLOCKS_BOOT
    if (auto problem = blocks::platform::ads::DemoAdOverrides::Problem(game.demoAds); !problem.empty()) {
        return badArgument("--demo-ads: " + problem);
    }
#endif
    // Has to happen before `common` is copied into the chosen command's options below, as each
    // copy takes the value it finds.
    if (common.assetsDir.empty()) common.assetsDir = DefaultPackagedFiles();

    try {
        // A subcommand converts to true when it was named on the command line.
        if (*simCommand) {
#if HAVE_BLOCKS_SIM
            sim.common = common;
            return blocks::sim::Run(sim);
#else
            std::cerr << "this build has no simulator\n";
            return 1;
#endif
        }
        if (*dataCommand) {
#if HAVE_BLOCKS_DATA_TOOL
            dataTool.common = common;
            return blocks::data::RunDataTool(dataTool);
#else
            std::cerr << "this build has no data tool\n";
            return 1;
#endif
        }
#if HAVE_BLOCKS_BOOT
        if (*notifyCommand) {
            notify.common = common;
            return blocks::boot::RunNotify(notify);
        }
        game.common = common;
        return blocks::boot::RunGame(game);
#else
        std::cout << "The window comes with a later build; running the simulator instead.\n";
#if HAVE_BLOCKS_SIM
        // `sim` still holds its defaults here: naming the subcommand, which its options need,
        // would have returned above.
        sim.common = common;
        return blocks::sim::Run(sim);
#else
        return 0;
#endif
#endif
    } catch (const std::exception& error) {
        // The message goes to standard error with exit code 1, so callers can tell a failed run
        // from a refused command line.
        std::cerr << "blocks: " << error.what() << "\n";
        return 1;
    }
}
