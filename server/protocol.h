#pragma once
// The game's form scripts: each turns a URL-encoded request into the exact plain-text reply
// the game reads. Refused requests change nothing and get the reply each script's caller reads
// as a failure.

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "server/calendar.h"
#include "server/clock.h"
#include "server/content.h"
#include "server/daily_sets.h"
#include "server/form.h"
#include "server/rate_limiter.h"
#include "server/settings.h"
#include "server/store.h"

namespace vt::server {

constexpr std::string_view kServicePath = "/Orbitpine/Quillrun/";
constexpr std::string_view kAvatarPath = "/Orbitpine/Quillrun/Avatars/";
/// Boards hand out at most this many rows, the game's list length.
constexpr int kMaxRows = 15;
/// Last week's leaders are frozen this long after the turn of the week, so that posts already in
/// flight at the turn, and servers whose clocks are a few seconds apart, still count.
constexpr int64_t kFreezeDelaySeconds = 30;

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain; charset=utf-8";
};

/// What the transport knows about a request, and what the script reports back for the log.
struct RequestInfo {
  std::string client;     ///< address the rate limit counts against
  std::string host;       ///< host and port the client reached us by (for avatar addresses)
  std::string deviceTag;  ///< set by scripts that carry a device identifier
  std::string note;       ///< why a request was refused
};

class Protocol {
 public:
  Protocol(const Settings& settings, Store& store, const Clock& clock, const Content& content,
           const DailySets& daily);

  /// Runs the script named `script` (for example "PostScoreFW.php"); empty when there is none.
  std::optional<Reply> Handle(std::string_view script, std::string_view body, RequestInfo& info);

  /// The reply `script`'s caller reads as a failure, for a request refused with `status` before
  /// it reached the script (a body over the limit, for instance); empty when there is no such script.
  static std::optional<Reply> Refusal(std::string_view script, int status);

  const Calendar& calendar() const { return calendar_; }

 private:
  struct Call;
  enum class Failure { Write, Rows, Link };
  using Handler = Reply (Protocol::*)(const Form&, Call&);
  struct Script {
    std::string_view name;
    Failure failure;
    Handler handler;
  };
  static const Script kScripts[];
  static const Script* Find(std::string_view script);
  static Reply Refusal(const Script& script, int status);

  Reply PostScore(const Form& form, Call& call);
  Reply PostDogeScore(const Form& form, Call& call);
  Reply GetWorldBoard(const Form& form, Call& call);
  Reply GetCountryBoard(const Form& form, Call& call);
  Reply GetDogeBoard(const Form& form, Call& call);
  Reply GetRankBand(const Form& form, Call& call);
  Reply PostLike(const Form& form, Call& call);
  Reply PostLeaders(const Form& form, Call& call);
  Reply GetReward(const Form& form, Call& call);
  Reply GetMission(const Form& form, Call& call);
  Reply GetChallenge(const Form& form, Call& call);
  Reply GetStoreLink(const Form& form, Call& call);

  Reply Post(const Form& form, Call& call, const char* weeklyField, bool doge);
  using DailyRecord = std::string (DailySets::*)(int64_t day, const std::string& stamp) const;
  Reply Daily(const Form& form, Call& call, std::string_view table, DailyRecord record);
  std::string Rows(const std::vector<BoardRow>& rows, const Call& call) const;
  std::string AvatarBase(const RequestInfo& info) const;
  void LimitDevice(const std::string& device, Call& call);
  void FreezeLastWeek(int64_t week, int64_t now);

  const Settings& settings_;
  Store& store_;
  const Clock& clock_;
  const Content& content_;
  const DailySets& daily_;
  Calendar calendar_;
  RateLimiter perAddress_;
  RateLimiter perDevice_;
  std::atomic<int64_t> frozenThrough_;
};

}  // namespace vt::server
