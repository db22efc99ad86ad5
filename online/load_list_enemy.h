#pragma once
// The game's conversation with its web service around a run. At each run reset it posts the
// player's best scores and, once the service has them, reads the week's leaders, the rivals
// the run chases and the weekly reward record; it fetches a missing daily mission or
// challenge; at the end of a run it posts a score that beats the best since the game
// started. It sits on the resource holder (Modules.listResources) and owns the routines of
// the requests it sends, none of which ever waits inside a frame.

#include "engine/scene/component.h"
#include "online/avatar_loader.h"
#include "online/service_call.h"
#include "online/service_forms.h"

#include <string>

namespace vt {

class LoadListEnemy : public Component {
  VT_COMPONENT(LoadListEnemy)
 public:
  /// Seconds before a failed score post is sent again; doubled after each failure up to
  /// kLongestRepost.
  static constexpr float kFirstRepost = 1;
  static constexpr float kLongestRepost = 32;

  /// Seconds each request may take before it counts as failed; positive.
  int timeLimit = kServiceTimeLimit;
  /// The score post of the latest run reset was acknowledged; the board reads wait for it.
  bool statusPost = false;

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  static void DeclareMethods(MethodTable<LoadListEnemy>& m);

  /// The run reset: empties the rival lists, then posts and reads as above. A call replaces
  /// the post and reads of an earlier one still under way, so there is one chain at a time.
  void CallStart();
  /// The end of a run: a run that beat the best since the game started (in dogecoin mode, the
  /// best dogecoin-mode score) becomes that best and is posted; the reply is not read.
  void UpdateScoreNow();
  /// Loads a leader's picture into Modules.avatarTop.
  void LoadImageTop(const std::string& url);
  /// Sends the weekly leaders record; empty arguments are left out; the reply is not read.
  void PostUpdateTopper(const std::string& week, const std::string& idToper, const std::string& stToper);

  /// Fetches the day's mission (or challenge) and takes it as the mission and challenge state
  /// says (TakeMissionsReply); `loaded` tells the dialog whether there is one to show.
  /// `loaded` must outlive the routine.
  Routine GetValueMissions(bool& loaded);
  Routine GetValueChallenge(bool& loaded);

  /// The loader on the resource holder, or nullptr when the scene has none.
  static LoadListEnemy* Find();

  // What was sent, for tests: score posts of the run-reset chain, and whether it reached the
  // board reads.
  int postsSent() const { return postsSent_; }
  bool readsDone() const { return readsDone_; }

 private:
  Routine PostAndLoad();
  Routine GetScoreTop();
  Routine GetScoreCountry();
  Routine GetWeekReward();
  /// The fetch a run reset starts for a missing mission or challenge.
  Routine FetchMissing(bool missions);
  Routine GetLinkStore();
  /// A request whose reply is read; a failure is logged as `what` (a subject and its verb).
  Routine Ask(ServiceForm form, ServiceReply& reply, std::string what);
  /// A request whose reply is not read.
  Routine Send(ServiceForm form);

  RoutineHandle chain_;
  bool missionsLoading_ = false;
  bool challengeLoading_ = false;
  int postsSent_ = 0;
  bool readsDone_ = false;
  AvatarTarget top_;
};

}  // namespace vt
