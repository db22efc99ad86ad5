#pragma once
// Avatar pictures: only the service's own pictures (under the configured host's avatar
// folder) are fetched, through the download cache, and cut to at most 128 pixels a side from
// the picture's lower-left corner. Each target keeps a tag of its latest load, so a slow
// earlier download never replaces the picture of a later one.

#include "engine/scene/object.h"
#include "engine/time/routine.h"
#include "engine/widgets/image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vt {

/// Pixels: the largest side of an avatar sprite.
inline constexpr int kAvatarSide = 128;

/// An image avatars are loaded into.
struct AvatarTarget {
  Ref<Image> image;
  /// The tag of the latest load started for this image.
  std::uint32_t latest = 0;
};

/// Whether the address names one of the service's own avatar pictures: the configured host's
/// avatar folder (linkAvatarNull) followed by a plain file name.
bool IsOwnAvatarAddress(std::string_view url);
/// The sprite of an avatar: the lower-left corner of the picture, at most kAvatarSide a side.
std::shared_ptr<Sprite> AvatarSprite(std::shared_ptr<Texture> texture);
/// Loads the picture at `url` into target.image. An address that is not the service's own, a
/// failed download and a load overtaken by a later one leave the image as it is. `target`
/// must outlive the routine.
Routine LoadAvatar(std::string url, AvatarTarget& target);

}  // namespace vt
