// The rivals of the run: the panel with the next rival's avatar, name and distance, counted
// down as the score passes them, the overtaking burst and the rival's avatar download.
// Modules.fbHighScore, fbAvatarEnemy and fbNameEnemy are parallel lists of the rivals, the one
// shown last; fbHighFriend holds further scores that only count for the task book.

#include "world/terrain_controller.h"

#include "core/modules.h"
#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "online/week_leaders.h"
#include "progression/task_data.h"
#include "ui/language_text.h"
#include "world/score_templates.h"

namespace vt {

namespace {

// The panel's and the burst's children.
constexpr const char* kAvatarChild = "Avatar";
constexpr const char* kNameChild = "TextHighScore";

template <class T>
T* Child(SceneObject* o, const char* name) {
  SceneObject* child = o ? o->FindChild(name) : nullptr;
  return child ? child->GetComponent<T>() : nullptr;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A name in capitals: the Latin letters (with Latin-1's accented ones) and the Cyrillic ones;
// other characters stay as they are.
std::string UpperName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const auto b = static_cast<unsigned char>(name[i]);
    if ((b & 0xE0) == 0xC0 && i + 1 < name.size() && (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80) {
      char32_t c = static_cast<char32_t>(((b & 0x1F) << 6) | (static_cast<unsigned char>(name[i + 1]) & 0x3F));
      if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x430 && c <= 0x44F)) c -= 0x20;
      else if (c >= 0x450 && c <= 0x45F) c -= 0x50;
      AppendUtf8(out, c);
      i += 2;
      continue;
    }
    out += (b >= 'a' && b <= 'z') ? static_cast<char>(b - 'a' + 'A') : name[i];
    ++i;
  }
  return out;
}

// The service fills the three lists row by row; a list longer than the others (from a reply
// that was cut, or a caller that added to one) is cut to the shortest, so that the rival
// shown is one name, one score and one picture.
void TrimRivalLists(ModulesClass& m) {
  const std::size_t n = RivalCount(m);
  if (m.fbHighScore.size() == n && m.fbAvatarEnemy.size() == n && m.fbNameEnemy.size() == n) return;
  Log("TerrainController: the rival lists differ in length, using the first " + std::to_string(n));
  m.fbHighScore.resize(n);
  m.fbAvatarEnemy.resize(n);
  m.fbNameEnemy.resize(n);
}

}  // namespace

Routine TerrainController::WaitForRivals() {
  co_await WaitSeconds(kRivalWait);
  for (int waits = 0; RivalCount(Modules) == 0 && waits < kRivalWaits; ++waits) co_await WaitSeconds(kRivalWait);
  ShowRivalPanel();
}

void TerrainController::ShowRivalPanel() {
  ModulesClass& m = Modules;
  SceneObject* panel = m.panelHighScoreNow.get();
  if (!panel) return;
  panel->SetActive(true);
  m.totalScoreNow = m.totalScore;
  TrimRivalLists(m);
  if (!m.fbHighScore.empty()) {
    ShowLastRival();
    return;
  }
  // No rivals: the run chases the player's own best.
  Image* avatar = Child<Image>(panel, kAvatarChild);
  Text* name = Child<Text>(panel, kNameChild);
  if (avatar) avatar->sprite = m.fbMyAvatar ? m.fbMyAvatar : m.iconAvatarNull;
  if (name) name->SetText(m.fbMyAvatar ? UpperName(m.fbName) : InLanguage(AllLanguages::playHighScore));
}

void TerrainController::ShowLastRival() {
  ModulesClass& m = Modules;
  SceneObject* panel = m.panelHighScoreNow.get();
  if (!panel || m.fbHighScore.empty()) return;
  // A new tag: the previous rival's picture, still on its way, never lands on this one.
  ++rivalAvatar_.latest;
  if (Image* avatar = Child<Image>(panel, kAvatarChild)) avatar->sprite = m.iconAvatarNull;
  if (Text* name = Child<Text>(panel, kNameChild)) name->SetText(UpperName(m.fbNameEnemy.back()));
  m.totalScoreNow = m.fbHighScore.back();
  LoadImage(m.fbAvatarEnemy.back());
}

void TerrainController::UpdateRivals(float score) {
  ModulesClass& m = Modules;
  SceneObject* panel = m.panelHighScoreNow.get();
  if (!panel || !panel->activeSelf()) return;
  if (!m.fbHighFriend.empty() && m.fbHighFriend.back() <= score) {
    m.fbHighFriend.pop_back();
    TaskData::Report(TaskEvent::friendBeaten, 1);
  }
  TrimRivalLists(m);
  if (m.totalScoreNow <= score) {
    Image* avatar = Child<Image>(panel, kAvatarChild);
    Text* name = Child<Text>(panel, kNameChild);
    const AssetRef<Sprite> sprite = avatar ? avatar->sprite : AssetRef<Sprite>{};
    if (m.fbHighScore.empty()) {
      // The player's own best, passed.
      CreateEffectAvatar(sprite, InLanguage(AllLanguages::playHighScore));
      panel->SetActive(false);
      m.winRunning = 1;
      return;
    }
    CreateEffectAvatar(sprite, name ? std::string_view(name->text) : std::string_view());
    Log("TerrainController: passed rival " + m.fbNameEnemy.back() + " at " + std::to_string(RoundToInt(score)) +
        ", " + std::to_string(m.fbHighScore.size() - 1) + " left");
    m.fbHighScore.pop_back();
    m.fbAvatarEnemy.pop_back();
    m.fbNameEnemy.pop_back();
    if (m.fbHighScore.empty()) {
      panel->SetActive(false);
      m.winRunning = m.countryEnemy == 1 ? 3 : 2;
    } else {
      ShowLastRival();
    }
    return;
  }
  if (Text* text = m.textHighScore.get())
    text->SetText(FormatWholeNumber(static_cast<double>(m.totalScoreNow) - score, 0, scoreText_));
}

void TerrainController::CreateEffectAvatar(const AssetRef<Sprite>& sprite, std::string_view name) {
  if (Time::time - oldTimeEffect < kEffectSpacing) return;
  oldTimeEffect = static_cast<float>(Time::time);
  // The HUD names the burst's parent after the field, and the scene keeps the template with
  // the other score templates: a streamer whose fields are empty looks them up.
  if (!containEffectAvatar) containEffectAvatar = Engine::Current().Find("containEffectAvatar");
  if (!effectAvatar)
    if (const auto* templates = Engine::Current().FindObjectOfType<ScoreTemplates>()) effectAvatar = templates->effectAvatar;
  const SceneObject* effect = effectAvatar.get();
  SceneObject* parent = containEffectAvatar.get();
  if (!effect || !parent) return;
  SceneObject* burst = Instantiate(*effect, parent, Vec3(0), Quat(1, 0, 0, 0));
  if (auto* rect = burst->GetComponent<RectTransform>()) rect->anchoredPosition = Vec2(0, 0);
  if (Image* avatar = Child<Image>(burst, kAvatarChild)) avatar->sprite = sprite;
  if (Text* text = Child<Text>(burst, kNameChild)) text->SetText(name);
  burst->SetActive(true);
  Destroy(burst, kEffectLife);
}

void TerrainController::LoadImage(const std::string& url) {
  if (Time::time - oldTimeLoad < kLoadSpacing) return;
  oldTimeLoad = static_cast<float>(Time::time);
  rivalAvatar_.image = Child<Image>(Modules.panelHighScoreNow.get(), kAvatarChild);
  StartRoutine(LoadAvatar(url, rivalAvatar_));
}

}  // namespace vt
