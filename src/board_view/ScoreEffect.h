#pragma once
// The floating "+N" of a placement that clears lines: rises, waits, and is taken back. A light
// outline keeps it readable over the cells flying off the board.
#include <vector>

#include "base/BaseBehaviour.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Ease.h"

namespace blocks::platform {
class SceneObject;
class Text;
}

namespace blocks::board_view {

class ScoreEffect : public base::BaseBehaviour {
public:
    platform::Text* text = nullptr;
    float localHeight = 110;
    float timeAnim = 0.6f;
    float timeDelayAnim = 0.25f;
    platform::Ease ease = platform::Ease::OutQuad;

    platform::Routine Show(int score);

    static void BuildTemplate(platform::SceneObject& root);

protected:
    void OnCreate() override;

private:
    void FindText();

    std::vector<platform::Text*> _outline;
};

}  // namespace blocks::board_view
