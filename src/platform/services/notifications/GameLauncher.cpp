/*
 * Starts a second process of the running executable and hands it the picked action as command-line
 * arguments.
 */
#include "platform/services/notifications/GameLauncher.h"

#include <spawn.h>
#include <sys/types.h>

#include <vector>

#include "log/Log.h"

extern char** environ;

namespace blocks::platform {

bool LaunchGameFromNotification(const std::string& dataDir, const std::string& identifier) {
    std::vector<std::string> arguments{"blocks"};
    if (!dataDir.empty()) arguments.insert(arguments.end(), {"--data-dir", dataDir});
    arguments.insert(arguments.end(), {"--notification-action", identifier});
    std::vector<char*> argv;
    // The pointers refer into the strings of arguments, so they are taken only after the last
    // insertion, which could move them. The list must end with null.
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (int error = posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), environ); error != 0) {
        log::Warn("The game could not be started from a reminder (error {})", error);
        return false;
    }
    log::Info("Game started from reminder {}", identifier);
    return true;
}

}  // namespace blocks::platform
