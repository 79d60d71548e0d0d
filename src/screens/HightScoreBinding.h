#pragma once
// Shows a mode's best score and, whenever the stored best rises, counts up to it.
#include <string>

#include "platform/core/Component.h"

namespace blocks::platform {
class Text;
}

namespace blocks::screens {

class HightScoreBinding : public platform::Component {
public:
    explicit HightScoreBinding(platform::Text& text) : _hightScore(&text) {}

    float _frequency = 0.5f;   // seconds between polls
    float _timeChange = 1.0f;  // seconds of a count-up
    platform::Text* _hightScore;
    std::string _modeId;
    int hightScore = 0;  // where the last count-up ended

    // Points the binding at a mode and writes its best score at once.
    void SetModeId(const std::string& modeId);

protected:
    void OnStart() override;

private:
    static platform::Routine UpdateHightScore(HightScoreBinding* self);
    void Write(int score);
};

// The stored best score of a mode (a mode never played gets its record, at 0).
int StoredHightScore(const std::string& modeId);

}  // namespace blocks::screens
