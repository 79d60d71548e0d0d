/*
 * Keeps ads loaded ahead of time, so that showing one only displays what is already there. Init
 * starts a routine that waits for the dependency check, initialises the SDK, subscribes to its
 * events and makes the first two loads. From then on events drive the cycle: a close, a reward or
 * a failed load is posted to the queue, OnUpdate drains it, and a delayed routine loads again. The
 * interstitial object is owned here and replaced at every load, while the rewarded video belongs
 * to the SDK and is reused.
 */
#include "ads/AdmobAdNetwork.h"

#include <exception>

#include "data/Data.h"
#include "log/Log.h"
#include "platform/di/Container.h"
#include "platform/services/remote_config/ServiceDependencies.h"

namespace blocks::ads {

namespace {

// Delays in seconds before the next load; the pause after a failure keeps a load that fails at
// once from repeating without a break.
constexpr double kRetryAfterFailure = 2;
constexpr double kReplaceAfterClose = 0.5;
constexpr double kReloadRewarded = 2;

// A caller's action must not stop the adapter from reloading.
void RunCallerAction(const std::function<void()>& action, const char* what) {
    // Either action of a request may be empty, and calling an empty std::function would throw.
    if (!action) return;
    try {
        action();
    } catch (const std::exception& error) {
        log::Error("Admob {} action failed: {}", what, error.what());
    }
}

}  // namespace

AdmobAdNetwork::AdmobAdNetwork() : queueOnMainThead(std::make_shared<platform::MainThreadQueue>()) {}

AdmobAdNetwork::~AdmobAdNetwork() = default;

void AdmobAdNetwork::OnInject(const platform::Container& container) {
    _sdk = container.Find<platform::ads::AdSdk>();
    _firebase = container.Find<platform::ServiceDependencies>();
}

// Consent is passed on before the SDK is initialised. If a dependency is absent the adapter stays
// inert: rewardBasedVideo remains null and both readiness checks answer false.
void AdmobAdNetwork::Init() {
    GDPRConsent();
    if (!_sdk || !_firebase) {
        log::Error("Admob: no ad SDK or dependency check bound; no ads from this network");
        return;
    }
    StartRoutine(Initialise());
}

void AdmobAdNetwork::GDPRConsent() {
    if (_sdk) _sdk->SetMediationConsent(true);
}

platform::Routine AdmobAdNetwork::Initialise() {
    // The wait is skipped when the check has already passed. While the status is anything else the
    // routine stays suspended and nothing is loaded.
    auto available = [this] { return _firebase->Status() == platform::ServiceDependencies::kAvailable; };
    if (!available()) co_await platform::WaitUntil{available};
    _sdk->SetPauseAppOnBackground(true);
    _sdk->Initialize([] {});
    // Setting this pointer is what makes IsInitialized true and lets rewarded loads through.
    // Handlers are attached before the first load so that an early event is not missed.
    rewardBasedVideo = &_sdk->RewardedVideo();
    rewardBasedVideo->Subscribe(RewardedHandlers());
    RequestInterstitial();
    RequestRewardBasedVideo();
}

// Looked up again at every load, so a changed record takes effect with the next one. The fallback
// is static because a reference to it is returned.
const data::MasterAdmob& AdmobAdNetwork::MasterAdmob() const {
    static const data::MasterAdmob kNone;
    const auto* record = data::Data::Get<data::MasterAdmob>();
    return record ? *record : kNone;
}

void AdmobAdNetwork::RequestInterstitial() {
    if (!_sdk) return;
    interstitial.reset();  // the old one is released before the new one exists
    interstitial = _sdk->CreateInterstitial(MasterAdmob().adunitInterstitial);
    interstitial->Subscribe(InterstitialHandlers());
    interstitial->Load(CreateAdRequest());
    log::Debug("Admob Load Interstitial");
}

// Does nothing before Initialise has set the pointer. The ad unit goes with each load here,
// whereas an interstitial gets its unit on creation.
void AdmobAdNetwork::RequestRewardBasedVideo() {
    if (rewardBasedVideo) rewardBasedVideo->Load(CreateAdRequest(), MasterAdmob().adunitRewarded);
}

bool AdmobAdNetwork::InterstitialReady() { return interstitial && interstitial->IsLoaded(); }

void AdmobAdNetwork::Interstitial(const ads::Interstitial&) {
    if (!InterstitialReady()) return;
    log::Debug("Admob Interstitial");
    interstitial->Show();
}

bool AdmobAdNetwork::RewardedReady() { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }

void AdmobAdNetwork::Rewarded(const RewardedRequest& rewarded) {
    if (!RewardedReady()) return;
    log::Debug("Admob Rewarded");
    // Stored before Show, since the reward and close handlers read it. It is not cleared
    // afterwards, so both can use it in either order.
    currentRewarded = rewarded;
    rewardBasedVideo->Show();
}

void AdmobAdNetwork::QueueOnMainThread(std::function<void()> action) {
    if (action) queueOnMainThead->Post(std::move(action));
}

// The SDK's events take effect here, on the main thread, where routines are started and callers'
// actions run.
void AdmobAdNetwork::OnUpdate(const platform::FrameTime&) { queueOnMainThead->Drain(); }

// The handler holds the queue weakly and locks it just for the post. Actions may capture the raw
// adapter pointer because only this adapter's OnUpdate drains the queue, so they run while it
// exists.
std::function<void()> AdmobAdNetwork::Posting(std::function<void()> action) {
    std::weak_ptr<platform::MainThreadQueue> queue = queueOnMainThead;
    return [queue, action = std::move(action)] {
        if (auto alive = queue.lock()) alive->Post(action);
    };
}

platform::ads::InterstitialEvents AdmobAdNetwork::InterstitialHandlers() {
    platform::ads::InterstitialEvents events;
    events.onLoaded = [] {};
    events.onOpening = [] {};
    events.onLeavingApplication = [] {};
    // Posting also means the interstitial is not destroyed inside its own close callback, as
    // RequestInterstitial releases the old object.
    events.onClosed = Posting([this] { StartRoutine(Routine_RequestInterstitial(kReplaceAfterClose)); });
    std::weak_ptr<platform::MainThreadQueue> queue = queueOnMainThead;
    // Written out because Posting takes actions without arguments; the message is copied, since
    // the action runs after the callback has returned.
    events.onFailedToLoad = [queue, this](const std::string& message) {
        if (auto alive = queue.lock()) alive->Post([this, message] { InterstitialLoadFailed(message); });
    };
    return events;
}

platform::ads::RewardedVideoEvents AdmobAdNetwork::RewardedHandlers() {
    platform::ads::RewardedVideoEvents events;
    events.onLoaded = [] {};
    events.onOpening = [] {};
    events.onStarted = [] {};
    events.onLeavingApplication = [] {};
    events.onClosed = Posting([this] { OnRewardedClosed(); });
    // the reward's type and amount carry nothing the game uses
    auto earned = Posting([this] { OnRewardedEarned(); });
    events.onRewarded = [earned](const platform::ads::Reward&) { earned(); };
    std::weak_ptr<platform::MainThreadQueue> queue = queueOnMainThead;
    events.onFailedToLoad = [queue, this](const std::string& message) {
        if (auto alive = queue.lock()) alive->Post([this, message] { RewardedLoadFailed(message); });
    };
    return events;
}

void AdmobAdNetwork::InterstitialLoadFailed(const std::string& message) {
    log::Debug("Admob interstitial failed to load: {}", message);
    StartRoutine(Routine_RequestInterstitial(kRetryAfterFailure));
}

void AdmobAdNetwork::RewardedLoadFailed(const std::string& message) {
    log::Debug("Admob rewarded video failed to load: {}", message);
    StartRoutine(Routine_RequestRewarded(kRetryAfterFailure));
}

// The caller's action runs first, and RunCallerAction catches its standard exceptions so that the
// reload is still scheduled.
void AdmobAdNetwork::OnRewardedClosed() {
    if (currentRewarded) RunCallerAction(currentRewarded->OnClose, "close");
    StartRoutine(Routine_RequestRewarded(kReloadRewarded));
}

void AdmobAdNetwork::OnRewardedEarned() {
    if (currentRewarded) RunCallerAction(currentRewarded->OnReward, "reward");
    StartRoutine(Routine_RequestRewarded(kReloadRewarded));
}

platform::Routine AdmobAdNetwork::Routine_RequestInterstitial(double delayTime) {
    co_await platform::WaitSeconds{delayTime};
    RequestInterstitial();
}

platform::Routine AdmobAdNetwork::Routine_RequestRewarded(double delayTime) {
    co_await platform::WaitSeconds{delayTime};
    RequestRewardBasedVideo();
}

}  // namespace blocks::ads
