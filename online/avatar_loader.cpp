/*
 * Loads an avatar picture as a routine: it checks the address, waits for the download cache,
 * decodes the file and hands the cut sprite to the image. The image is written at the very end, so
 * an earlier exit leaves the old picture showing.
 */
#include "online/avatar_loader.h"

#include "core/modules.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/strings.h"
#include "engine/net/download_cache.h"
#include "online/reply_text.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace vt {

namespace {
constexpr std::size_t kMaxFileName = 64;
// Pictures on the service never change under one name, so one version is cached for good.
constexpr int kAvatarVersion = 1;

// The name also becomes the file name in the cache, hence no slashes, no leading dot and no "..".
// "a.b.jpg" passes; ".jpg" and "a..jpg" do not.
bool IsPictureName(std::string_view name) {
  if (name.empty() || name.size() > kMaxFileName || name.front() == '.') return false;
  for (const char c : name)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' ||
          c == '.'))
      return false;
  return name.find("..") == std::string_view::npos && (EndsWith(name, ".jpg") || EndsWith(name, ".png"));
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

// The prefix test must come before substr, which throws when the folder is longer than the
// address.
bool IsOwnAvatarAddress(std::string_view url) {
  const std::string& folder = Modules.linkAvatarNull;
  return IsWebAddress(folder) && IsWebAddress(url) && StartsWith(url, folder) && IsPictureName(url.substr(folder.size()));
}

std::shared_ptr<Sprite> AvatarSprite(std::shared_ptr<Texture> texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
  // A picture of 200 by 300 gives 128 by 128 starting at row 172; one of 100 by 50 is kept whole
  // from row 0.
  const int w = std::min(texture->width(), kAvatarSide);
  const int h = std::min(texture->height(), kAvatarSide);
  auto sprite = Sprite::FromTexture(texture, "avatar");
  // Rectangles count rows from the top: the lower-left corner starts h rows above the bottom.
  sprite->rect = {0, static_cast<float>(texture->height() - h), static_cast<float>(w), static_cast<float>(h)};
  sprite->pivot = {0, 0};
  return sprite;
}

Routine LoadAvatar(std::string url, AvatarTarget& target) {
  // Raised before the address is checked, so even a "Null" address cancels an earlier load that is
  // still waiting.
  const std::uint32_t tag = ++target.latest;
  if (url == "Null" || !IsOwnAvatarAddress(url)) co_return;
  DownloadCache cache(DataDir() / "avatars");
  const std::string name = url.substr(Modules.linkAvatarNull.size());
  std::shared_ptr<CacheFetch> fetch = cache.Fetch(url, name, kAvatarVersion);
  while (!fetch->IsDone()) co_await WaitSeconds(ModulesClass::requestTime);
  // Checked after the last wait: if a second load began meanwhile, `latest` is 2 and this one,
  // holding 1, ends.
  if (tag != target.latest) co_return;
  if (!fetch->error().empty()) {
    Log("Avatar: " + name + " not downloaded (" + fetch->error() + "), the picture stays");
    co_return;
  }
  auto sprite = AvatarSprite(DecodePicture(ReadFile(fetch->path())));
  if (!sprite) {
    // Dropped from the cache, so that the next load asks again.
    std::error_code ec;
    std::filesystem::remove(fetch->path(), ec);
    Log("Avatar: " + name + " is not a picture, dropped; the picture stays");
    co_return;
  }
  if (Image* image = target.image.get()) image->SetSprite(std::move(sprite));
}

}  // namespace vt
