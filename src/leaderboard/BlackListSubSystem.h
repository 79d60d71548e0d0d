#pragma once
// Recognises offensive player names with the two patterns of its asset. The compiled filter
// is shared by every instance and built once, when the first instance starts.
#include <memory>
#include <optional>
#include <string>

#include "base/BaseSubSystem.h"
#include "leaderboard/BlackListAsset.h"
#include "platform/text/PlayerName.h"

namespace blocks::leaderboard {

class BlackListSubSystem : public base::BaseSubSystem {
public:
    explicit BlackListSubSystem(std::optional<BlackListAsset> asset = std::nullopt) : asset(std::move(asset)) {}

    std::optional<BlackListAsset> asset;
    std::string testText;  // an authoring aid: a text to try the filter on

    // Builds the shared filter from the asset's patterns when there is none yet.
    void Init();
    // True when `content` holds a forbidden word that is not part of an allowed word, in any
    // case or disguise. Nothing is blocked before Init.
    static bool IsBlackList(const std::string& content);
    // Whether a player may take `name`: the shared name rules with this filter.
    static platform::NameVerdict JudgeName(const std::string& name);
    // Forgets the shared filter (tests).
    static void Reset();

protected:
    void OnStart() override { Init(); }

private:
    static std::unique_ptr<platform::WordFilter>& Shared();
};

}  // namespace blocks::leaderboard
