/*
 * Simulates an ad network as a small state machine per ad, driven by a ticker component in the
 * scene. An ad object forwards to the network with its shared slot; StartLoad queues the slot,
 * Tick completes it when its time has come, and Show puts up an overlay that ends in FinishShow.
 * State changes take effect at once on the main thread, but their events are queued by Emit and
 * handed to the worker by a Tick. A handler therefore sees a slot that has already moved on, and
 * can be followed by a new request.
 */
#include "platform/services/ads/DemoAdSdk.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "log/Log.h"
#include "platform/core/Scene.h"

namespace blocks::platform::ads {

// One ad as the network sees it. Written on the main thread only; the event thread reads the
// handlers while the main thread waits for it.
struct DemoAdSdk::Slot {
    // A slot goes from Idle to Loading, Loaded, Showing and back to Idle; a failed load returns
    // from Loading to Idle. Loads are accepted in Idle and shows in Loaded, and other requests are
    // logged and dropped.
    enum class State { Idle, Loading, Loaded, Showing };

    DemoAdKind kind = DemoAdKind::Interstitial;
    std::string adUnitId;
    DemoAdBehaviour behaviour;
    State state = State::Idle;
    double dueTime = 0;
    // Decided when the load starts and acted on when it comes due, so a failure takes as long as a
    // success.
    bool failsThisLoad = false;
    bool released = false;  // its object is gone: no more events

    std::function<void()> onLoaded;
    std::function<void(const std::string&)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void()> onStarted;
    std::function<void(const Reward&)> onRewarded;
    std::function<void()> onClosed;
    std::function<void()> onLeavingApplication;
};

namespace {

class DemoTicker final : public Component {
public:
    explicit DemoTicker(DemoAdSdk& sdk) : network(&sdk) {}
    DemoAdSdk* network;  // cleared when the network goes first

protected:
    void OnUpdate(const FrameTime& time) override {
        if (network) network->Tick(time.time);
    }
};

}  // namespace

class DemoInterstitialAd final : public InterstitialAd {
public:
    DemoInterstitialAd(DemoAdSdk& sdk, std::shared_ptr<DemoAdSdk::Slot> slot) : _sdk(sdk), _slot(std::move(slot)) {}
    // The slot can outlive this object in the loading list, in queued events or in the overlay's
    // callback. The flag makes Tick drop it and queued events stay silent; an ad already on screen
    // stays there.
    ~DemoInterstitialAd() override { _slot->released = true; }

    void Subscribe(InterstitialEvents events) override {
        _slot->onLoaded = std::move(events.onLoaded);
        _slot->onFailedToLoad = std::move(events.onFailedToLoad);
        _slot->onOpening = std::move(events.onOpening);
        _slot->onClosed = std::move(events.onClosed);
        _slot->onLeavingApplication = std::move(events.onLeavingApplication);
    }
    void Load(const AdRequest&) override { _sdk.StartLoad(_slot); }
    bool IsLoaded() const override { return _slot->state == DemoAdSdk::Slot::State::Loaded; }
    void Show() override { _sdk.Show(_slot); }

private:
    DemoAdSdk& _sdk;
    std::shared_ptr<DemoAdSdk::Slot> _slot;
};

class DemoRewardedVideoAd final : public RewardedVideoAd {
public:
    DemoRewardedVideoAd(DemoAdSdk& sdk, std::shared_ptr<DemoAdSdk::Slot> slot) : _sdk(sdk), _slot(std::move(slot)) {}

    void Subscribe(RewardedVideoEvents events) override {
        _slot->onLoaded = std::move(events.onLoaded);
        _slot->onFailedToLoad = std::move(events.onFailedToLoad);
        _slot->onOpening = std::move(events.onOpening);
        _slot->onStarted = std::move(events.onStarted);
        _slot->onRewarded = std::move(events.onRewarded);
        _slot->onClosed = std::move(events.onClosed);
        _slot->onLeavingApplication = std::move(events.onLeavingApplication);
    }
    void Load(const AdRequest&, const std::string& adUnitId) override {
        // A refused load must not rename the ad that is already loading, loaded or shown.
        if (_slot->state == DemoAdSdk::Slot::State::Idle) _slot->adUnitId = adUnitId;
        _sdk.StartLoad(_slot);
    }
    bool IsLoaded() const override { return _slot->state == DemoAdSdk::Slot::State::Loaded; }
    void Show() override { _sdk.Show(_slot); }

private:
    DemoAdSdk& _sdk;
    std::shared_ptr<DemoAdSdk::Slot> _slot;
};

DemoAdSdk::DemoAdSdk(SceneObject& canvas, DemoAdOverrides overrides)
    : _canvas(canvas), _overrides(std::move(overrides)), _rewardedSlot(std::make_shared<Slot>()) {
    _rewardedSlot->kind = DemoAdKind::Rewarded;
    _rewarded = std::make_unique<DemoRewardedVideoAd>(*this, _rewardedSlot);
    SceneObject& host = canvas.CreateChild("DemoAdNetwork");
    host.AddComponent<DemoTicker>(*this);
    _host = &host;
}

DemoAdSdk::~DemoAdSdk() {
    // The overlay's callback holds a pointer to this network, so the overlay has to go too.
    // Destroying it this way queues no closed event.
    if (auto* overlay = _overlay.Get()) overlay->Owner().Destroy();
    if (auto* host = _host.Get()) {
        if (auto* ticker = host->GetComponent<DemoTicker>()) ticker->network = nullptr;
        host->Destroy();
    }
}

void DemoAdSdk::Initialize(std::function<void()> onComplete) {
    _initialized = true;
    log::Debug("Demo ads: initialised");
    // Completion is queued like any event, so it arrives with a later Tick and not inside this
    // call.
    _outgoing.push_back(std::move(onComplete));
}

RewardedVideoAd& DemoAdSdk::RewardedVideo() { return *_rewarded; }

std::unique_ptr<InterstitialAd> DemoAdSdk::CreateInterstitial(const std::string& adUnitId) {
    auto slot = std::make_shared<Slot>();
    slot->kind = DemoAdKind::Interstitial;
    slot->adUnitId = adUnitId;
    return std::make_unique<DemoInterstitialAd>(*this, std::move(slot));
}

// Reads the same scene clock that the ticker passes to Tick, so due times compare directly;
// without a scene it is 0.
double DemoAdSdk::Now() const {
    Scene* scene = _canvas.GetScene();
    return scene ? scene->Time().time : 0.0;
}

void DemoAdSdk::StartLoad(const std::shared_ptr<Slot>& slot) {
    if (slot->state != Slot::State::Idle) {
        log::Debug("Demo ads: {} is already loading, loaded or shown", slot->adUnitId);
        return;
    }
    ++_loadsStarted[Index(slot->kind)];
    slot->behaviour = _overrides.Resolve(slot->kind, slot->adUnitId);
    // Counted per kind and ad unit, not per object, so fresh interstitials of one unit share the
    // count. With fail-3 the first three loads see 0, 1 and 2, all below 3, and fail; the fourth
    // sees 3 and loads, as do later ones, since the count is not reset.
    int& failures = _failuresSoFar[fmt::format("{}/{}", Index(slot->kind), slot->adUnitId)];
    slot->failsThisLoad = failures < slot->behaviour.failLoads;
    if (slot->failsThisLoad) ++failures;
    slot->state = Slot::State::Loading;
    slot->dueTime = Now() + slot->behaviour.loadDelay;
    _loading.push_back(slot);
}

void DemoAdSdk::Tick(double now) {
    std::erase_if(_loading, [now, this](const std::shared_ptr<Slot>& slot) {
        if (slot->released) return true;
        // A load that never completes keeps its slot in Loading, so further loads of it are
        // refused. A load started at 10 s with a delay of 1 completes in the first Tick at 11 s or
        // later.
        if (slot->behaviour.neverLoads || now < slot->dueTime) return false;
        // This only queues an event. Calling the handler here could start another load and change
        // _loading while erase_if walks it.
        CompleteLoad(*slot, slot);
        return true;
    });
    // handed over whole, so anything a handler asks of the network lands in the next batch
    _delivering.swap(_outgoing);
    // Deliver has to leave the batch empty, or the next swap would put its events back in the
    // queue.
    _worker.Deliver(_delivering);
}

void DemoAdSdk::CompleteLoad(Slot& slot, const std::shared_ptr<Slot>& shared) {
    if (slot.failsThisLoad) {
        // Back to Idle before the event goes out, so a retry made in response is accepted.
        slot.state = Slot::State::Idle;
        Emit(shared, &Slot::onFailedToLoad, std::string("demo network: no fill"));
        return;
    }
    slot.state = Slot::State::Loaded;
    Emit(shared, &Slot::onLoaded);
}

template <class Handler, class... Args>
void DemoAdSdk::Emit(const std::shared_ptr<Slot>& slot, Handler Slot::*handler, Args... args) {
    // The slot and arguments are copied into the closure to last until delivery. The handler and
    // the released flag are looked up at delivery, so a later Subscribe or a destroyed ad object
    // still counts.
    _outgoing.push_back([slot, handler, args...] {
        auto& call = (*slot).*handler;
        if (!slot->released && call) call(args...);
    });
}

bool DemoAdSdk::OnBackKey() {
    DemoAdOverlay* shown = _overlay.Get();
    if (!shown) return false;
    // Closing resets _overlay at once through FinishShow, so a second press right after it is left
    // to the game.
    shown->Close();
    return true;
}

void DemoAdSdk::Show(const std::shared_ptr<Slot>& slot) {
    if (slot->state != Slot::State::Loaded) {
        log::Debug("Demo ads: {} is not loaded; nothing shown", slot->adUnitId);
        return;
    }
    // An interstitial and the rewarded video can both be loaded; the refused one stays Loaded and
    // can be shown later.
    if (_overlay) {
        log::Debug("Demo ads: an ad is already on screen; {} not shown", slot->adUnitId);
        return;
    }
    slot->state = Slot::State::Showing;
    auto finished = [this, slot](bool rewardGranted) { FinishShow(slot, rewardGranted); };
    _overlay = &DemoAdOverlay::Show(_canvas, slot->kind, slot->adUnitId, slot->behaviour.videoSeconds, finished);
    Emit(slot, &Slot::onOpening);
    if (slot->kind == DemoAdKind::Rewarded) Emit(slot, &Slot::onStarted);
}

void DemoAdSdk::FinishShow(const std::shared_ptr<Slot>& slot, bool rewardGranted) {
    slot->state = Slot::State::Idle;
    // Reset here rather than left to the object's destruction, so the next Show is not refused.
    _overlay.Reset();
    // Queued before the closed event, so the reward is known by the time the game hears that the
    // ad has closed.
    if (rewardGranted) Emit(slot, &Slot::onRewarded, Reward{"reward", 1});
    Emit(slot, &Slot::onClosed);
}

}  // namespace blocks::platform::ads
