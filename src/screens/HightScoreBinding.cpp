/*
 * Polls a mode's stored best score and animates a text towards it. StoredHightScore is the one
 * read path: SetModeId and OnStart write its result at once, while the routine begun in OnStart
 * compares it with hightScore and tweens across any difference.
 */
#include "screens/HightScoreBinding.h"

#include <string>

#include "data/Data.h"
#include "data/records/BlocksRecords.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ObjectTweens.h"
#include "platform/ui/Text.h"

namespace blocks::screens {

int StoredHightScore(const std::string& modeId) {
    // A binding not yet pointed at a mode must not leave a record without an id behind.
    if (modeId.empty()) return 0;
    auto* blocks = data::Data::Get<data::UserBlocks>();
    return blocks ? blocks->HightScore(modeId) : 0;
}

void HightScoreBinding::SetModeId(const std::string& modeId) {
    _modeId = modeId;
    Write(StoredHightScore(modeId));
}

void HightScoreBinding::OnStart() {
    Write(StoredHightScore(_modeId));
    StartRoutine(UpdateHightScore(this));
}

void HightScoreBinding::Write(int score) {
    if (_hightScore) _hightScore->text = std::to_string(score);
}

platform::Routine HightScoreBinding::UpdateHightScore(HightScoreBinding* self) {
    for (;;) {
        // The mode id is read afresh on each pass, so SetModeId needs no restart of the routine.
        const int current = StoredHightScore(self->_modeId);
        if (current != self->hightScore) {
            const int old = self->hightScore;
            self->hightScore = current;
            platform::Tween countUp =
                platform::TweenValue(*self, self->Owner(), static_cast<float>(old), static_cast<float>(current),
                                     self->_timeChange, [self](float value) { self->Write(static_cast<int>(value)); });
            auto counting = [countUp] { return countUp.IsActive(); };
            // Waiting here keeps two count-ups from writing the same text; a best that moves from
            // 120 to 300 mid-count is picked up by a later pass.
            co_await platform::WaitWhile{counting};
        }
        co_await platform::WaitSeconds{self->_frequency};
    }
}

}  // namespace blocks::screens
