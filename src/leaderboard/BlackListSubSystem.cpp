/*
 * Holds one compiled word filter for all callers and answers name checks from it. Init fills the
 * slot, the static checks read it, and Reset empties it so that a later Init builds anew.
 */
#include "leaderboard/BlackListSubSystem.h"

#include "log/Log.h"
#include "platform/text/WordFilter.h"

namespace blocks::leaderboard {

std::unique_ptr<platform::WordFilter>& BlackListSubSystem::Shared() {
    static std::unique_ptr<platform::WordFilter> filter;
    return filter;
}

void BlackListSubSystem::Init() {
    if (Shared()) return;
    if (!asset) {
        log::Error("Word filter: no word lists; names are not checked");
        return;
    }
    // Built in a local first, so patterns that fail to compile never reach the shared slot.
    auto filter = std::make_unique<platform::WordFilter>(asset->blacklistPattern, asset->whiteListPattern);
    if (!filter->Ok()) {
        log::Error("Word filter: the patterns do not compile ({}); names are not checked", filter->Error());
        return;
    }
    Shared() = std::move(filter);
}

bool BlackListSubSystem::IsBlackList(const std::string& content) {
    return !content.empty() && Shared() && Shared()->IsBlocked(content);
}

platform::NameVerdict BlackListSubSystem::JudgeName(const std::string& name) {
    // Passes null when no filter has been built.
    return platform::JudgeName(name, Shared().get());
}

void BlackListSubSystem::Reset() { Shared().reset(); }

}  // namespace blocks::leaderboard
