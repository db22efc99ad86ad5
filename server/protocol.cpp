/*
 * Answers the game's script requests with the plain text it expects. Handle finds the script in
 * kScripts, applies the address limit, parses the form, freezes the last finished week if that is
 * due and then runs the handler. Handlers check their fields through the small helpers at the top,
 * which throw Refused; Handle turns that or a StoreError into the script's own failure text.
 * Scores, likes and rewards live in the store, while the Protocol itself keeps the rate limits and
 * the last frozen week.
 */
#include "server/protocol.h"

#include <algorithm>

#include "server/access_log.h"

namespace vt::server {
namespace {

/// Thrown by a script to refuse a request before it changed anything.
struct Refused {
  int status;
  // Ends up in RequestInfo::note; the client sees only the status and the script's fixed failure
  // text.
  std::string note;
};

// The reference points into the form and is valid as long as the form is. A field that is present
// but empty is returned, not refused.
const std::string& Field(const Form& form, const char* name) {
  const std::string* value = form.Get(name);
  if (!value) throw Refused{400, std::string("missing ") + name};
  return *value;
}

// "table" and "order" are fixed for each script; they name nothing on our side.
void Expect(const Form& form, const char* name, std::string_view expected) {
  if (Field(form, name) != expected) throw Refused{400, std::string("bad ") + name};
}

int64_t Number(const Form& form, const char* name) {
  const auto value = ParseInteger(Field(form, name));
  if (!value) throw Refused{400, std::string("bad ") + name};
  return *value;
}

// The clamp comes before the cast, so a huge number cannot wrap when it is narrowed to int; "0"
// and negative numbers ask for one row.
int Limit(const Form& form) { return static_cast<int>(std::clamp<int64_t>(Number(form, "limit"), 1, kMaxRows)); }

std::string Device(const Form& form, const char* name) {
  const std::string& device = Field(form, name);
  // "Null" is what a device without an identifier sends; the game skips those posts itself.
  if (!IsDeviceId(device) || device == "Null") throw Refused{400, std::string("bad ") + name};
  return device;
}

// "0,1,0": one paid flag per place.
std::optional<std::array<int, 3>> ParseFlags(const std::string& text) {
  // With the length and both commas fixed, the flags can only be at positions 0, 2 and 4, which
  // the loop reads as i * 2.
  if (text.size() != 5 || text[1] != ',' || text[3] != ',') return std::nullopt;
  std::array<int, 3> flags{};
  for (int i = 0; i < 3; ++i) {
    const char c = text[static_cast<size_t>(i) * 2];
    if (c != '0' && c != '1') return std::nullopt;
    flags[i] = c - '0';
  }
  return flags;
}

// The leader list the game reports: three record identifiers, "-1" for an empty place.
bool IsLeaderList(const std::string& text) {
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    size_t end = text.find(',', start);
    // A comma must follow the first two items and none may follow the third: "a,b" fails at i = 1
    // and "a,b,c,d" at i = 2.
    if ((end == std::string::npos) != (i == 2)) return false;
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(start, end - start);
    if (item != "-1" && !IsRecordId(item)) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

// One request's time, read once in Handle, so that the week and the seconds left in a reply belong
// to the same moment even at a week's turn.
struct Protocol::Call {
  RequestInfo& info;
  int64_t now = 0;
  int64_t week = 0;
};

// The failure kind picks the text Refusal sends, so it must match what the handler returns on
// success: "Done", rows or a link.
const Protocol::Script Protocol::kScripts[] = {
    {"PostScoreFW.php", Failure::Write, &Protocol::PostScore},
    {"PostDCScoreFW.php", Failure::Write, &Protocol::PostDogeScore},
    {"GetScoreFW.php", Failure::Rows, &Protocol::GetWorldBoard},
    {"GetScoreCountryFW.php", Failure::Rows, &Protocol::GetCountryBoard},
    {"GetDCScoreFW.php", Failure::Rows, &Protocol::GetDogeBoard},
    {"GetScoreRankFW.php", Failure::Rows, &Protocol::GetRankBand},
    {"PostLikeFW.php", Failure::Write, &Protocol::PostLike},
    {"PostToperFW.php", Failure::Write, &Protocol::PostLeaders},
    {"GetToperFW.php", Failure::Rows, &Protocol::GetReward},
    {"GetMissions.php", Failure::Rows, &Protocol::GetMission},
    {"GetChallenge.php", Failure::Rows, &Protocol::GetChallenge},
    {"ChangeLink.php", Failure::Link, &Protocol::GetStoreLink},
};

// INT64_MIN means that no week is known to be frozen since the start, so the first well-formed
// request calls FreezeWeek even if an earlier run did so already.
Protocol::Protocol(const Settings& settings, Store& store, const Clock& clock, const Content& content,
                   const DailySets& daily)
    : settings_(settings),
      store_(store),
      clock_(clock),
      content_(content),
      daily_(daily),
      calendar_(settings.weekStart),
      perAddress_(settings.perAddress, clock),
      perDevice_(settings.perDevice, clock),
      frozenThrough_(INT64_MIN) {}

const Protocol::Script* Protocol::Find(std::string_view script) {
  const auto found = std::find_if(std::begin(kScripts), std::end(kScripts),
                                  [&](const Script& s) { return s.name == script; });
  return found == std::end(kScripts) ? nullptr : found;
}

Reply Protocol::Refusal(const Script& script, int status) {
  // Each reply below is one the game reads as "failed" or "nothing there" for that script.
  switch (script.failure) {
    case Failure::Write:
      return Reply{status, status == 429 ? "Busy" : "Error"};
    case Failure::Rows:
      return Reply{status, "null"};
    case Failure::Link:
      break;
  }
  return Reply{status, ""};
}

// The failure reply by script name, without running the handler; an unknown script gives no reply,
// as in Handle.
std::optional<Reply> Protocol::Refusal(std::string_view script, int status) {
  const Script* found = Find(script);
  if (!found) return std::nullopt;
  return Refusal(*found, status);
}

std::optional<Reply> Protocol::Handle(std::string_view script, std::string_view body, RequestInfo& info) {
  const Script* found = Find(script);
  if (!found) return std::nullopt;

  Call call{info};
  call.now = clock_.NowSeconds();
  call.week = calendar_.WeekIndex(call.now);
  int status = 200;
  try {
    // Counted before the body is parsed, so malformed requests use up the address's allowance too.
    if (!perAddress_.Allow(info.client)) throw Refused{429, "address rate limit"};
    const auto form = Form::Parse(body);
    if (!form) throw Refused{400, "malformed form"};
    // Runs before the handler because GetReward and PostLeaders look for the record of week - 1.
    FreezeLastWeek(call.week, call.now);
    return (this->*found->handler)(*form, call);
  } catch (const Refused& refused) {
    status = refused.status;
    info.note = refused.note;
  } catch (const StoreError& error) {
    status = 500;
    info.note = std::string("storage: ") + error.what();
  }
  return Refusal(*found, status);
}

void Protocol::FreezeLastWeek(int64_t week, int64_t now) {
  // Until kFreezeDelaySeconds have passed in the new week, the week just ended is left open. With
  // a delay of 60 and week 10 beginning at 1000, a request at 1059 freezes through week 8 and one
  // at 1060 through week 9.
  const int64_t last = now - kFreezeDelaySeconds >= calendar_.WeekBegin(week) ? week - 1 : week - 2;
  if (frozenThrough_.load() >= last) return;
  // The mark is raised only after this call, so if the store throws, the next request tries again.
  // Two threads can get here together, so FreezeWeek must bear being called twice for one week.
  store_.FreezeWeek(last, now);
  int64_t seen = frozenThrough_.load();
  // Raises the mark but never lowers it: a failed exchange reloads seen, and the loop ends once
  // another thread has stored the same or a later week.
  while (seen < last && !frozenThrough_.compare_exchange_weak(seen, last)) {
  }
}

void Protocol::LimitDevice(const std::string& device, Call& call) {
  // Set before the limit is checked, so a refused request carries the device tag as well.
  call.info.deviceTag = AccessLog::DeviceTag(device);
  if (!perDevice_.Allow(device)) throw Refused{429, "device rate limit"};
}

std::string Protocol::AvatarBase(const RequestInfo& info) const {
  // A configured public address wins; otherwise the address is built from the host the request
  // named.
  const std::string origin = settings_.publicUrl.empty() ? "http://" + info.host : settings_.publicUrl;
  return origin + std::string(kAvatarPath);
}

std::string Protocol::Rows(const std::vector<BoardRow>& rows, const Call& call) const {
  // An empty board reads the same as a refused request for rows.
  if (rows.empty()) return "null";
  const std::string avatarBase = AvatarBase(call.info);
  const std::string week = std::to_string(calendar_.WeekLabel(call.week));
  const std::string secondsLeft = std::to_string(calendar_.SecondsLeft(call.now));
  std::string out;
  for (const BoardRow& row : rows) {
    if (!out.empty()) out += '\n';
    // Nine columns, for example "P1;Null;900;300;12;3600;r1;4;DE": name, avatar, best, score,
    // week, seconds left, record, likes, country. CleanName keeps ";" and line breaks out of the
    // name, which would otherwise shift the columns or split the row.
    out += row.name + ';' + (row.avatar.empty() ? std::string("Null") : avatarBase + row.avatar) + ';' +
           std::to_string(row.best) + ';' + std::to_string(row.score) + ';' + week + ';' + secondsLeft + ';' +
           row.record + ';' + std::to_string(row.likes) + ';' + row.country;
  }
  return out;
}

// The common path of both score posts; weeklyField names the field with the mode's weekly score
// and doge decides where it is stored.
Reply Protocol::Post(const Form& form, Call& call, const char* weeklyField, bool doge) {
  Expect(form, "table", "useFerrowisp");
  ScorePost post;
  post.device = Device(form, "idUser");
  LimitDevice(post.device, call);
  const int64_t best = ClampScore(Number(form, "score"));
  const int64_t weekly = ClampScore(Number(form, weeklyField));
  post.name = CleanName(Field(form, "name"));
  // An address that AvatarFile does not accept is stored as an empty name, which Rows shows as
  // "Null"; the score still counts.
  post.avatar = AvatarFile(Field(form, "avatar"), kAvatarPath, content_.avatarFiles).value_or("");
  const std::string& country = Field(form, "country");
  // A malformed country does not cost the player the score either, whereas GetCountryBoard refuses
  // it.
  post.country = IsCountryCode(country) ? country : "Null";
  // A normal run's weekly best is a score the player reached, so it counts for the all-time
  // best too; the dogecoin mode keeps its own scores.
  post.best = doge ? best : std::max(best, weekly);
  post.week = call.week;
  post.weekScore = doge ? 0 : weekly;
  post.dogeScore = doge ? weekly : 0;
  post.now = call.now;
  store_.PostScore(post);
  return {200, "Done"};
}

Reply Protocol::PostScore(const Form& form, Call& call) { return Post(form, call, "scoreWeek", false); }

Reply Protocol::PostDogeScore(const Form& form, Call& call) { return Post(form, call, "scoreDoge", true); }

Reply Protocol::GetWorldBoard(const Form& form, Call& call) {
  Expect(form, "table", "useFerrowisp");
  Expect(form, "order", "ScoreWeek");
  return {200, Rows(store_.ReadBoard(Board::World, call.week, "", Limit(form)), call)};
}

Reply Protocol::GetCountryBoard(const Form& form, Call& call) {
  Expect(form, "table", "useFerrowisp");
  Expect(form, "order", "ScoreWeek");
  const std::string& country = Field(form, "country");
  if (!IsCountryCode(country)) throw Refused{400, "bad country"};
  return {200, Rows(store_.ReadBoard(Board::Country, call.week, country, Limit(form)), call)};
}

Reply Protocol::GetDogeBoard(const Form& form, Call& call) {
  Expect(form, "table", "useFerrowisp");
  Expect(form, "order", "ScoreDoge");
  return {200, Rows(store_.ReadBoard(Board::Dogecoin, call.week, "", Limit(form)), call)};
}

Reply Protocol::GetRankBand(const Form& form, Call& call) {
  Expect(form, "table", "useFerrowisp");
  Expect(form, "order", "Score");
  const int limit = Limit(form);
  const int64_t minScore = ClampScore(Number(form, "minScore"));
  // Held only from below: cut to kMaxScore, a band starting at kMaxScore would count as empty in
  // the next line. Without the field the band is open at the top.
  const int64_t maxScore = form.Get("maxScore") ? std::max<int64_t>(0, Number(form, "maxScore")) : kNoUpperBound;
  if (maxScore <= minScore) return {200, "null"};
  return {200, Rows(store_.ReadBand(minScore, maxScore, limit), call)};
}

Reply Protocol::PostLike(const Form& form, Call& call) {
  Expect(form, "table", "useFerrowisp");
  const std::string& record = Field(form, "id");
  if (!IsRecordId(record)) throw Refused{400, "bad id"};
  const std::string& like = Field(form, "like");
  if (like != "add" && like != "rem") throw Refused{400, "bad like"};
  // ChangeLikes returns false when it finds no such record, which becomes a 404.
  if (!store_.ChangeLikes(record, like == "add" ? 1 : -1)) throw Refused{404, "unknown record"};
  return {200, "Done"};
}

Reply Protocol::PostLeaders(const Form& form, Call& call) {
  Expect(form, "table", "WeeklyReward");
  const std::string* week = form.Get("week");
  const std::string* leaders = form.Get("idtoper");
  const std::string* flags = form.Get("sttoper");
  // The presence of "sttoper" tells the two uses of this script apart: marking places as paid, or
  // reporting the leaders.
  if (flags) {
    // Paid flags, for the week whose record GetToperFW hands out: the one before this.
    if (!week) throw Refused{400, "missing week"};
    const auto label = ParseInteger(*week);
    // The label must be that of the week before the current one, so flags sent late, after another
    // week has begun, cannot mark the wrong record.
    if (!label || *label != calendar_.WeekLabel(call.week - 1)) throw Refused{400, "not the last week"};
    const auto paid = ParseFlags(*flags);
    if (!paid) throw Refused{400, "bad sttoper"};
    if (!store_.MarkPaid(call.week - 1, *paid)) throw Refused{404, "no reward record"};
    return {200, "Done"};
  }
  if (week) throw Refused{400, "week without sttoper"};
  // The game reports the leaders it saw; the record is frozen from the stored scores instead,
  // so the report is only checked and acknowledged.
  if (!leaders || !IsLeaderList(*leaders)) throw Refused{400, "bad idtoper"};
  return {200, "Done"};
}

Reply Protocol::GetReward(const Form& form, Call& call) {
  Expect(form, "table", "WeeklyReward");
  const std::string device = Device(form, "myID");
  LimitDevice(device, call);
  const auto record = store_.FindRecord(device);
  const auto reward = store_.ReadReward(call.week - 1);
  // A device without a record, or a week without a reward, is an ordinary answer with status 200,
  // not a refusal.
  if (!record || !reward) return {200, "null"};
  const auto& r = reward->records;
  if (r[0].empty() && r[1].empty() && r[2].empty()) return {200, "null"};
  std::string ids, paid;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      ids += ',';
      paid += ',';
    }
    // An empty place is written as "-1", the same mark IsLeaderList accepts.
    ids += r[i].empty() ? "-1" : r[i];
    paid += std::to_string(reward->paid[i]);
  }
  // For example "12;r1,r2,-1;0,1,0;r7": the week's label, the three leaders, their paid flags and
  // the asking device's own record.
  return {200, std::to_string(calendar_.WeekLabel(call.week - 1)) + ';' + ids + ';' + paid + ';' + *record};
}

Reply Protocol::Daily(const Form& form, Call& call, std::string_view table, DailyRecord record) {
  Expect(form, "table", table);
  const int64_t day = calendar_.DayIndex(call.now);
  // The record argument selects the DailySets method, so missions and challenges share the table
  // check and the day; an empty text becomes "null".
  const std::string text = (daily_.*record)(day, calendar_.DayStamp(day));
  return {200, text.empty() ? "null" : text};
}

Reply Protocol::GetMission(const Form& form, Call& call) {
  return Daily(form, call, "MissionsTamsel", &DailySets::MissionRecord);
}

Reply Protocol::GetChallenge(const Form& form, Call& call) {
  return Daily(form, call, "ChallengeTamsel", &DailySets::ChallengeRecord);
}

Reply Protocol::GetStoreLink(const Form& form, Call& call) {
  // A missing or non-numeric index is refused with 400 and an unknown one with 404; the body is
  // empty in both cases.
  const auto link = content_.storeLinks.find(Number(form, "index"));
  if (link == content_.storeLinks.end()) throw Refused{404, "unknown store index"};
  return {200, link->second};
}

}  // namespace vt::server
