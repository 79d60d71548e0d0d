/*
 * Builds a modal ad out of scene objects and reports its end through a callback. A rewarded video
 * counts down in OnUpdate and finishes with a reward at zero, while closing finishes either kind
 * without one. Both routes meet in Finish, whose flag keeps the first outcome. Destroying the
 * object directly skips the callback.
 */
#include "platform/services/ads/DemoAdOverlay.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace blocks::platform::ads {

namespace {

constexpr Vec2 kScreen{540, 960};
constexpr float kProgressWidth = 420;
const Color kBackdrop = Color::Hex(0x101624);
const Color kPanel = Color::Hex(0x24324F);
const Color kAccent = Color::Hex(0xF2C14E);

SceneObject& AddText(SceneObject& parent, const char* name, std::string content, float size, Vec3 position,
                     Color color = Color::White()) {
    SceneObject& object = parent.CreateChild(name);
    object.SetLocalPosition(position);
    object.AddComponent<RectTransform>(Vec2{480, size * 1.5f});
    object.AddComponent<Text>(std::move(content), size, color);
    return object;
}

}  // namespace

DemoAdOverlay& DemoAdOverlay::Show(SceneObject& canvas, DemoAdKind kind, const std::string& adUnitId,
                                   double videoSeconds, FinishedHandler onFinished) {
    SceneObject& root = canvas.CreateChild(kDemoAdOverlayName);
    root.AddComponent<RectTransform>(kScreen);
    root.AddComponent<Image>(kBackdrop);  // takes every pointer, so nothing below is touched

    SceneObject& panel = root.CreateChild("Panel");
    panel.AddComponent<RectTransform>(Vec2{460, 360});
    panel.AddComponent<Image>(kPanel, 24).raycastTarget = false;
    bool rewarded = kind == DemoAdKind::Rewarded;
    AddText(panel, "Title", rewarded ? "Demo rewarded video" : "Demo interstitial", 40, {0, 110, 0}, kAccent);
    AddText(panel, "AdUnit", "ad unit " + adUnitId, 22, {0, 50, 0});

    auto& overlay = root.AddComponent<DemoAdOverlay>();
    overlay._kind = kind;
    overlay._onFinished = std::move(onFinished);
    if (rewarded) {
        overlay._length = overlay._remaining = videoSeconds;
        overlay._countdown = AddText(panel, "Countdown", "", 30, {0, -30, 0}).GetComponent<Text>();
        SceneObject& bar = panel.CreateChild("Progress");
        // The bar is placed by its left end, at -420 / 2 = -210, and shrinks towards it.
        bar.SetLocalPosition({-kProgressWidth / 2, -100, 0});
        overlay._progress = &bar.AddComponent<RectTransform>(Vec2{kProgressWidth, 16}, Vec2{0, 0.5f});
        bar.AddComponent<Image>(kAccent, 8).raycastTarget = false;
        AddText(panel, "Hint", "closing early gives no reward", 20, {0, -140, 0}, Color::Hex(0x9AA5BD));
        overlay.ShowCountdown();
    }

    SceneObject& close = root.CreateChild(kDemoAdCloseButtonName);
    // Measured from the centre: 540 / 2 - 70 = 200 and 960 / 2 - 60 = 420, near the top right
    // corner.
    close.SetLocalPosition({kScreen.x / 2 - 70, kScreen.y / 2 - 60, 0});
    close.AddComponent<RectTransform>(Vec2{120, 64});
    close.AddComponent<Image>(Color::Hex(0x3B4D70), 16);
    AddText(close, "Label", "Close", 26, {});
    // The reference can be captured because the button is a child of the overlay's own object.
    close.AddComponent<DemoAdButton>().onClick = [&overlay] { overlay.Close(); };
    return overlay;
}

void DemoAdOverlay::OnUpdate(const FrameTime& time) {
    // An interstitial has no countdown text or bar, so ShowCountdown must not be reached for it.
    if (_finished || _kind != DemoAdKind::Rewarded) return;
    _remaining -= time.deltaTime;
    if (_remaining <= 0) {
        _remaining = 0;
        Finish(true);
        return;
    }
    ShowCountdown();
}

void DemoAdOverlay::OnLateUpdate(const FrameTime&) {
    // the network's ad covers whatever the game opened meanwhile
    SceneObject& root = Owner();
    if (root.Parent() && root.SiblingIndex() != static_cast<int>(root.Parent()->ChildCount()) - 1) root.SetAsLastSibling();
}

void DemoAdOverlay::ShowCountdown() {
    int seconds = static_cast<int>(std::ceil(_remaining));
    // The text is rebuilt when the rounded-up second changes: 4.98 s left of 5 still reads 5,
    // while the bar already shrinks to 420 * 4.98 / 5 = 418.3. The initial -1 matches no remaining
    // time, so the first call writes the text.
    if (seconds != _shownSeconds) {
        _shownSeconds = seconds;
        _countdown->text = fmt::format("Reward in {} s", seconds);
    }
    // A video of zero length would divide by zero here; it gets an empty bar and ends at its first
    // update.
    float done = _length > 0 ? static_cast<float>(_remaining / _length) : 0.0f;
    _progress->SetSize({kProgressWidth * done, 16});
}

void DemoAdOverlay::Finish(bool rewardGranted) {
    if (_finished) return;
    _finished = true;
    Owner().Destroy();
    // The handler is moved out first, so the member is already empty while it runs. It is read
    // after Destroy, so Destroy must leave this component in memory until Finish returns.
    if (_onFinished) std::exchange(_onFinished, nullptr)(rewardGranted);
}

}  // namespace blocks::platform::ads
