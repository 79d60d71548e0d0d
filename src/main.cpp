// The blocks executable: the game (default), the balance simulator and the data tool.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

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
#endif

namespace {

constexpr int kBadArguments = 2;

std::string PackagedFilesNextToBinary() {
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "assets";
    return (exe.parent_path() / "assets").string();
}

}  // namespace

int main(int argc, char** argv) {
    blocks::log::UseStandardError();
    blocks::CommonOptions common;
    std::string logLevel = "info";

    CLI::App app{"Blocks: a block-placing puzzle on an 8 x 8 board"};
    app.set_version_flag("--version", BLOCKS_VERSION);
    auto addCommon = [&](CLI::App& command) {
        command.add_option("--data-dir", common.dataDir, "folder of the stored settings (default: the user's data folder)");
        command.add_option("--assets", common.assetsDir, "folder of the packaged files (default: next to the binary)");
        command.add_option("--seed", common.seed, "seed of the random generator (default: random)");
        command.add_option("--remote-config", common.remoteConfig, "remote configuration document: FILE or http(s) URL");
        command.add_option("--log-level", logLevel, "trace, debug, info, warn, error or off");
    };
    addCommon(app);

    blocks::GameOptions game;
    app.add_flag("--headless", game.headless, "no window or sound device, fixed 60 Hz clock");
    app.add_option("--frames", game.frames, "stop after this many frames")->check(CLI::NonNegativeNumber);
    auto* screenshot = app.add_option("--screenshot", game.screenshot, "write a PNG of one frame");
    app.add_option("--at-frame", game.screenshotFrame, "frame of the screenshot")->needs(screenshot)
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--autoplay", game.autoplay, "a built-in player plays through the input path");
    app.add_option("--demo-ads", game.demoAds,
                   "demo ad network behaviour, e.g. \"delay-0.1,rewarded:fail-2\" (words: delay-S fail-N never length-S)");
    app.add_flag("--show-fps", game.showFps, "show the frame rate in a corner");

    blocks::SimOptions sim;
    auto* simCommand = app.add_subcommand("sim", "play whole games on the puzzle core and report balance figures");
    addCommon(*simCommand);
    simCommand->add_option("--mode", sim.mode, "mode id");
    simCommand->add_option("--games", sim.games, "number of games");
    simCommand->add_option("--trace", sim.trace, "write one JSON line per event to FILE");
    simCommand->add_flag("--json", sim.json, "print the report as one JSON object");

    blocks::DataToolOptions dataTool;
    auto* dataCommand = app.add_subcommand("data", "authoring operations on the data documents");
    addCommon(*dataCommand);
    dataCommand->add_subcommand("export-master", "write the master document under --assets")
        ->callback([&] { dataTool.command = "export-master"; });
    dataCommand->add_subcommand("export-user", "write the user document under --assets")
        ->callback([&] { dataTool.command = "export-user"; });
    dataCommand->add_subcommand("clear-user", "delete every stored setting")
        ->callback([&] { dataTool.command = "clear-user"; });
    dataCommand->require_subcommand(1);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) return app.exit(error);
        std::cerr << error.what() << "\n";
        return kBadArguments;
    }
    if (!blocks::log::SetLevel(logLevel)) {
        std::cerr << "unknown log level: " << logLevel << "\n";
        return kBadArguments;
    }
    if (common.assetsDir.empty()) common.assetsDir = PackagedFilesNextToBinary();

    try {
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
        game.common = common;
        return blocks::boot::RunGame(game);
#else
        std::cout << "The window comes with a later build; running the simulator instead.\n";
#if HAVE_BLOCKS_SIM
        sim.common = common;
        return blocks::sim::Run(sim);
#else
        return 0;
#endif
#endif
    } catch (const std::exception& error) {
        std::cerr << "blocks: " << error.what() << "\n";
        return 1;
    }
}
