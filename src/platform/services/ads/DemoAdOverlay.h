#pragma once
// The full-screen ad the demo network draws on top of everything while an ad is shown: a demo
// interstitial with a close button, or a rewarded demo video whose countdown grants the reward
// when it runs out. Closing early grants nothing. It swallows every pointer meant for the game.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/services/ads/DemoAdSettings.h"
#include "platform/ui/EventSystem.h"

namespace blocks::platform {
class RectTransform;
class Text;
}  // namespace blocks::platform

namespace blocks::platform::ads {

// Names of the overlay's objects, for the built-in player and tests.
inline constexpr const char* kDemoAdOverlayName = "DemoAdOverlay";
inline constexpr const char* kDemoAdCloseButtonName = "Close";

class DemoAdButton final : public Component, public PointerClickHandler {
public:
    std::function<void()> onClick;
    void OnPointerClick(const PointerEvent&) override {
        if (onClick) onClick();
    }
};

class DemoAdOverlay final : public Component {
public:
    // `rewardGranted` is true when a rewarded video ran to its end.
    using FinishedHandler = std::function<void(bool rewardGranted)>;

    // Builds the overlay as the last child of `canvas`.
    static DemoAdOverlay& Show(SceneObject& canvas, DemoAdKind kind, const std::string& adUnitId, double videoSeconds,
                               FinishedHandler onFinished);

    DemoAdKind Kind() const { return _kind; }
    // Seconds of the video still to run (0 for an interstitial).
    double Remaining() const { return _remaining; }
    // What the close button does.
    void Close() { Finish(false); }

protected:
    void OnUpdate(const FrameTime& time) override;
    void OnLateUpdate(const FrameTime& time) override;

private:
    void Finish(bool rewardGranted);
    void ShowCountdown();

    DemoAdKind _kind = DemoAdKind::Interstitial;
    double _length = 0;
    double _remaining = 0;
    int _shownSeconds = -1;
    bool _finished = false;
    FinishedHandler _onFinished;
    Text* _countdown = nullptr;
    RectTransform* _progress = nullptr;
};

}  // namespace blocks::platform::ads
