/*
 * Routes the game's advert requests to one of two networks, choosing by readiness at the moment of
 * each request. Awake claims the shared pointer that Instance hands out and fills empty network
 * slots; OnDestroy gives the pointer up. SetNetworks swaps both slots and preloads, while the show
 * methods go through First() and Second(), which fill a missing slot on demand. A rewarded request
 * also wraps its callback, so that counting, reloading and answering happen together.
 */
#include "platform/ads_manager.h"

#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"

#include <memory>

namespace vt {

void AdsManager::Reflect(FieldVisitor& v) {
  v.Field("adMobAppID", adMobAppID);
  v.Field("bannerUnit", bannerUnit);
  v.Field("interstitialUnit", interstitialUnit);
  v.Field("rewardedUnit", rewardedUnit);
  v.Field("placementBanner", placementBanner);
  v.Field("placementInterstitial", placementInterstitial);
  v.Field("placementRewarded", placementRewarded);
}

// Only the search stores the pointer here; a component made below is recorded by its own Awake.
AdsManager& AdsManager::Instance() {
  if (instance_) return *instance_;
  Engine& engine = Engine::Current();
  if (AdsManager* found = engine.FindObjectOfType<AdsManager>()) {
    instance_ = found;
    return *found;
  }
  SceneObject* object = engine.CreateObject("AdsManager");
  engine.DontDestroyOnLoad(object);
  return *object->AddComponent<AdsManager>();
}

void AdsManager::Awake() {
  // A duplicate stops here and leaves the shared pointer with the component that already holds it.
  if (instance_ && instance_ != this) return;
  instance_ = this;
  gameObject()->SetName("AdsManager");
  Engine::Current().DontDestroyOnLoad(gameObject());
  // This build carries no advertising network: both places hold the stand-in.
  if (!first_) SetNetworks(MakeNoAdvertNetwork(), MakeNoAdvertNetwork());
}

void AdsManager::OnDestroy() {
  // Destroying a duplicate must not clear the pointer to the live facade. Once it is null,
  // Instance searches the scene again.
  if (instance_ == this) instance_ = nullptr;
}

void AdsManager::SetNetworks(std::unique_ptr<AdvertNetwork> first, std::unique_ptr<AdvertNetwork> second) {
  first_ = first ? std::move(first) : MakeNoAdvertNetwork();
  second_ = second ? std::move(second) : MakeNoAdvertNetwork();
  InitializeAds();
}

void AdsManager::InitializeAds() {
  for (AdvertNetwork* n : {&First(), &Second()}) {
    n->LoadBanner();
    n->LoadRewarded();
    n->LoadInterstitial();
  }
}

AdvertNetwork& AdsManager::First() {
  if (!first_) first_ = MakeNoAdvertNetwork();
  return *first_;
}

AdvertNetwork& AdsManager::Second() {
  if (!second_) second_ = MakeNoAdvertNetwork();
  return *second_;
}

void AdsManager::ShowVideoReward(std::function<void(AdvertOutcome)> done) {
  ++rewardedAsked_;
  // Whatever the network does, the offer hears one answer for one request, and the network
  // loads its next video once.
  auto answer = [this, done = std::move(done), answered = std::make_shared<bool>(false)](AdvertOutcome outcome,
                                                                                         AdvertNetwork* shower) {
    // The flag sits behind a shared pointer because the lambda is copied into the network's
    // callback, and a captured bool would differ between copies. It is set before `done` runs, so
    // a repeated answer from inside `done` is dropped too.
    if (*answered) return;
    *answered = true;
    // The shower is null when no network had a video, so such a request counts as asked but not as
    // shown.
    if (shower) {
      ++rewardedShown_;
      shower->LoadRewarded();
    }
    if (done) done(outcome);
  };
  for (AdvertNetwork* n : {&First(), &Second()}) {
    if (!n->RewardedReady()) continue;
    n->ShowRewarded([n, answer](AdvertOutcome outcome) { answer(outcome, n); });
    return;
  }
  // Only later requests can gain from this load; the current one is still answered with
  // notAvailable below.
  Second().LoadRewarded();
  if (!loggedNone_) {
    Log("AdsManager: no advert available (networks " + First().Name() + ", " + Second().Name() +
        "); the offer goes without one");
    loggedNone_ = true;
  }
  answer(AdvertOutcome::notAvailable, nullptr);
}

bool AdsManager::isVideoAvaiable() const {
  // Reads the slots directly, since First() and Second() may fill them and cannot be called from a
  // const method. An empty slot counts as not ready.
  return (first_ && first_->RewardedReady()) || (second_ && second_->RewardedReady());
}

void AdsManager::ShowInterstitial() {
  if (First().InterstitialReady()) {
    First().ShowInterstitial();
    First().LoadInterstitial();
    return;
  }
  // The second network loads only on a call that finds neither ready, and that call shows nothing.
  if (Second().InterstitialReady()) Second().ShowInterstitial();
  else Second().LoadInterstitial();
}

void AdsManager::ShowBanner() {
  if (First().HasBanner()) First().ShowBanner();
  else Second().ShowBanner();
}

void AdsManager::HideBanner() {
  if (First().HasBanner()) {
    First().HideBanner();
    return;
  }
  Second().HideBanner();
  Second().LoadBanner();
}

}  // namespace vt
