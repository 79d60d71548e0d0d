/*
 * Carries data stored by earlier app versions over to the present records. AddUpdateSteps()
 * creates the steps as components below the runner, which calls their UpdateVersion() once the
 * user records are loaded. Their order matters: 1.2.0 fills the per-mode high scores that 1.3.0
 * and 2.3.0 then read.
 */
#include "boot/ProcessUpdateSteps.h"

#include "analytics/Analytics.h"
#include "data/Data.h"
#include "data/records/BlocksRecords.h"
#include "data/records/TutorialRecords.h"
#include "leaderboard/LeaderBoardSubSystem.h"
#include "log/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/di/Container.h"

namespace blocks::boot {

void Update_1_2_0::OnInject(const platform::Container& container) { _analytics = container.Find<analytics::Analytics>(); }

void Update_1_2_0::UpdateVersion() {
    auto* blocks = data::Data::Get<data::UserBlocks>();
    if (!blocks) {
        log::Error("Not found type UserBlocks");
        return;
    }
    struct Legacy {
        int score;
        const char* modeId;
    };
    bool copied = false;
    for (Legacy legacy : {Legacy{blocks->hightScoreClassic, "classic"}, Legacy{blocks->hightScoreQuickThing, "faster"},
                          Legacy{blocks->hightScoreTimeLimit, "limit"}}) {
        // Zero or less means there is nothing to carry over: with 250, 0 and 90 only "classic" and
        // "limit" are written.
        if (legacy.score <= 0) continue;
        blocks->SetHightScore(legacy.modeId, legacy.score);
        copied = true;
    }
    // Stored now: this step never runs again, so the copies must not wait for a later save.
    if (copied) data::Data::Save(*blocks);
    // Sent even when nothing was copied, with the values of the old fields; without analytics the
    // step still does its copying.
    if (_analytics) {
        _analytics->LogEvent("update_app", {{"version", version},
                                            {"classic", blocks->hightScoreClassic},
                                            {"faster", blocks->hightScoreQuickThing},
                                            {"limit", blocks->hightScoreTimeLimit}});
    }
}

void Update_1_3_0::UpdateVersion() {
    auto* blocks = data::Data::Get<data::UserBlocks>();
    if (!blocks) {
        log::Error("Not found type UserBlocks");
        return;
    }
    for (const data::MasterTutorial& tutorial : data::Data::Alls<data::MasterTutorial>()) {
        // Taken by reference, so setting finished below changes the record itself and not a copy.
        data::UserTutorial& progress = data::Data::Get<data::UserTutorial>(tutorial.Id());
        if (progress.finished) continue;
        for (const std::string& modeId : tutorial.modes) {
            // One mode above the limit is enough to finish the tutorial, and the limit itself does
            // not count: a best of 100 leaves it open, 101 closes it.
            if (blocks->Record(modeId).hightScore <= kPlaysWell) continue;
            progress.finished = true;
            data::Data::Save<data::UserTutorial>();
        }
    }
}

void Update_2_0_0::OnInject(const platform::Container& container) {
    _leaderBoardSubSystem = container.Find<leaderboard::LeaderBoardSubSystem>();
}

void Update_2_3_0::OnInject(const platform::Container& container) {
    _leaderBoardSubSystem = container.Find<leaderboard::LeaderBoardSubSystem>();
}

void Update_2_3_0::UpdateVersion() {
    auto* blocks = data::Data::Get<data::UserBlocks>();
    if (!blocks || !_leaderBoardSubSystem) {
        log::Error("Update {}: no high scores or no leaderboards to post them to", version);
        return;
    }
    for (const data::UserBlocks::ModeRecord& record : blocks->Records) {
        if (record.hightScore > 0) _leaderBoardSubSystem->InternalSubmitScore(record.hightScore, record.modeId);
    }
}

// The runner keeps plain pointers, so the child objects must live as long as it may run them. A
// new step needs its own child here and a place in the list that suits the data it reads, because
// Process() follows the list and does not sort by version.
void AddUpdateSteps(ProcessUpdate& runner) {
    platform::SceneObject& object = runner.Owner();
    runner.baseProcessByVersions = {&object.CreateChild("Update_1_2_0").AddComponent<Update_1_2_0>(),
                                    &object.CreateChild("Update_1_3_0").AddComponent<Update_1_3_0>(),
                                    &object.CreateChild("Update_2_0_0").AddComponent<Update_2_0_0>(),
                                    &object.CreateChild("Update_2_3_0").AddComponent<Update_2_3_0>()};
}

}  // namespace blocks::boot
