#pragma once
// The continue dialog after a fatal crash: a radial countdown of three seconds of physics
// steps, a continue for 2^timeSaveMe keys (too few keys hand over to buying keys), a continue
// for watching an advert, and a tap outside to give up. When the countdown runs out or the
// player gives up, the run ends by the end rule (first-run bonus, record, game over).

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vt {

class Image;
class Text;
enum class AdvertOutcome;

class MessageSaveMe : public Component {
  VT_COMPONENT(MessageSaveMe)
 public:
  Ref<Image> iconCooldown;
  Ref<Text> textKey, totalTextKey, textSaveMe, textSaveMeAds;
  int timeCooldown = 3;
  bool mesShow = false;
  int totalTime = 0;
  int tunTime = 0;
  bool clickReborn = false;
  /// Of every key-button press in the process, the first of each period shows an advert.
  static inline int timeShowInterstitial = 2;
  static inline int runTimeShowInterstitial = 0;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<MessageSaveMe>& m);
  void FixedUpdate() override;

  void StartShowMessage();
  void ButtonSaveMeClick();
  void ButtonSaveMeAdsClick();
  void PanelOutsideClick(bool check);
  /// The shade around the dialog: a tap there gives up unless a continue was asked for.
  void PanelOutsideTap() { PanelOutsideClick(true); }
  /// The end of the advert the continue button asked for: `watched` grants the continue.
  void CallReward(bool watched);
  void HandleClickAdsDone();

  /// Waiting for the advert that the continue button asked for.
  bool waitingForAdvert() const { return waitingForAdvert_; }

 private:
  void AdvertEnded(AdvertOutcome outcome);
  /// Hides the dialog and ends the run by the end rule.
  void GiveUp();

  bool waitingForAdvert_ = false;
  bool continueGranted_ = false;
};

}  // namespace vt
