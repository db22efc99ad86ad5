#pragma once
// The address and the form fields of every request the game sends to its web service, in
// the order the service reads them. Built from Modules and the device; nothing here sends.

#include "engine/net/http.h"

#include <string>

namespace vt {

struct ServiceForm {
  std::string url;
  HttpRequest::Fields fields;
};

/// The boards the game reads.
enum class Board { top3, world, country, dogecoin, legendary, diamond, gold, silver };

/// The identifier the service knows the player by: the derived device identifier, never the
/// machine's own. "Null" turns the score post off.
std::string PlayerId();
/// The stored country code, or "Null".
std::string PlayerCountry();

/// The best total and weekly score, or with `dogecoin` the best dogecoin-mode score.
ServiceForm ScorePostForm(bool dogecoin);
ServiceForm BoardForm(Board board);
ServiceForm LikeForm(const std::string& recordId, bool add);
/// The weekly leaders record; an empty argument is left out.
ServiceForm TopperForm(const std::string& week, const std::string& idToper, const std::string& stToper);
ServiceForm WeekRewardForm();
ServiceForm MissionsForm();
ServiceForm ChallengeForm();
ServiceForm StoreLinkForm();

}  // namespace vt
