#pragma once
// Tutorials by id (a mode id) and whether the player has finished each.
#include <algorithm>
#include <string>
#include <vector>

#include "data/Data.h"
#include "data/json/Records.h"

namespace blocks::data {

struct MasterTutorial : IMasterData, Multiable {
    bool firstOpenApp = false;  // started at the first start while not finished
    std::vector<std::string> modes;

    bool Covers(const std::string& modeId) const {
        return std::find(modes.begin(), modes.end(), modeId) != modes.end();
    }

    // The first tutorial, in registry order, that covers the mode; nullptr when none does.
    static const MasterTutorial* FindByModeId(const std::string& modeId) {
        for (const auto& tutorial : Data::Alls<MasterTutorial>()) {
            if (tutorial.Covers(modeId)) return &tutorial;
        }
        return nullptr;
    }

    BLOCKS_JSON_FIELDS_WITH_BASE(Multiable, firstOpenApp, modes)
};

struct UserTutorial : IUserData, Multiable {
    bool finished = false;

    // A mode that no tutorial covers counts as finished.
    static bool IsFinished(const std::string& modeId) {
        const auto* tutorial = MasterTutorial::FindByModeId(modeId);
        return !tutorial || Data::Get<UserTutorial>(tutorial->Id()).finished;
    }

    // Marks the mode's tutorial finished and stores the records; nothing for an uncovered mode.
    static void Finish(const std::string& modeId) {
        const auto* tutorial = MasterTutorial::FindByModeId(modeId);
        if (!tutorial) return;
        Data::Get<UserTutorial>(tutorial->Id()).finished = true;
        Data::Save<UserTutorial>();
    }

    BLOCKS_JSON_FIELDS_WITH_BASE(Multiable, finished)
};

}  // namespace blocks::data
