/*
 * Packs rectangles into square texture pages on horizontal shelves and copies pixels into the
 * places it hands out. Allocate tries the existing pages in order and adds one when none has room,
 * AllocateOn picks or opens a shelf on one page, and the resulting Slot tells the write methods
 * where to copy. pages_ holds the textures and layout_ their shelves; both are indexed by the same
 * page number, so they must grow together. SolidWhite draws on the one packer shared by the
 * interface.
 */
#include "engine/text/atlas_packer.h"

#include "engine/base/log.h"

namespace vt {

AtlasPacker::AtlasPacker(std::string name, int pageSize, int padding)
    : name_(std::move(name)), pageSize_(pageSize), padding_(padding) {}

bool AtlasPacker::AllocateOn(int pageIndex, int w, int h, Slot& out) {
  Page& page = layout_[static_cast<std::size_t>(pageIndex)];
  // Padding is added on the right and bottom only; the left and top gaps come from where shelves
  // and cursors start. With padding 2, a first shelf of height 10 lies at y 2 and the next at y
  // 14.
  const int pw = w + padding_, ph = h + padding_;
  // The shortest shelf that takes the rectangle without wasting more than a third of its height.
  Shelf* best = nullptr;
  // For a padded height of 12 this accepts shelves 12 to 18 pixels high.
  for (Shelf& s : page.shelves)
    if (s.height >= ph && s.height * 2 <= ph * 3 && s.cursor + pw <= pageSize_ && (!best || s.height < best->height))
      best = &s;
  if (!best) {
    if (page.used + ph > pageSize_) return false;
    page.shelves.push_back({page.used + padding_, ph, padding_});
    page.used += ph;
    best = &page.shelves.back();
  }
  out = {pageIndex, best->cursor, best->y};
  best->cursor += pw;
  return true;
}

bool AtlasPacker::Allocate(int w, int h, Slot& out) {
  // Checked first so that an impossible rectangle adds no page. Pages of 1024 with padding 2 take
  // sides up to 1020.
  if (w + 2 * padding_ > pageSize_ || h + 2 * padding_ > pageSize_) return false;
  for (int i = 0; i < static_cast<int>(layout_.size()); ++i)
    if (AllocateOn(i, w, h, out)) return true;
  auto tex = std::make_shared<Texture>(pageSize_, pageSize_, PackRgba(255, 255, 255, 0));
  tex->name = name_ + " " + std::to_string(pages_.size());
  pages_.push_back(std::move(tex));
  layout_.emplace_back();
  if (pages_.size() > 4) Log(name_ + ": " + std::to_string(pages_.size()) + " pages in use");
  return AllocateOn(static_cast<int>(layout_.size()) - 1, w, h, out);
}

AtlasPacker& InterfaceAtlas() {
  static AtlasPacker atlas("interface atlas", 1024, 2);
  return atlas;
}

void SolidWhite(const Texture*& texture, Rect& uv) {
  static const auto block = [] {
    constexpr int kSide = 4;
    AtlasPacker::Slot slot;
    InterfaceAtlas().Allocate(kSide, kSide, slot);
    const std::vector<std::uint8_t> alpha(kSide * kSide, 255);
    InterfaceAtlas().WriteAlpha(slot, kSide, kSide, alpha.data(), kSide);
    return slot;
  }();
  const float size = static_cast<float>(InterfaceAtlas().pageSize());
  texture = InterfaceAtlas().page(block.page);
  // The middle of the block, where filtering sees only white.
  uv = {(block.x + 2) / size, (block.y + 2) / size, 0, 0};
}

// The slot must come from this packer for at least w x h pixels. The stride is in bytes and may
// exceed w.
void AtlasPacker::WriteAlpha(const Slot& slot, int w, int h, const std::uint8_t* alpha, int stride) {
  Texture& tex = *page(slot.page);
  auto& px = tex.pixels();
  for (int y = 0; y < h; ++y) {
    // Four bytes per pixel: slot (2, 2) on a 1024 page starts at byte (2 * 1024 + 2) * 4 = 8200.
    std::uint8_t* row = px.data() + (static_cast<std::size_t>(slot.y + y) * pageSize_ + slot.x) * 4;
    const std::uint8_t* src = alpha + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < w; ++x) {
      row[x * 4 + 0] = 255;
      row[x * 4 + 1] = 255;
      row[x * 4 + 2] = 255;
      row[x * 4 + 3] = src[x];
    }
  }
  tex.MarkChanged();
}

// As in WriteAlpha the stride counts bytes, so tightly packed rows need w * 4.
void AtlasPacker::WriteRgba(const Slot& slot, int w, int h, const std::uint8_t* rgba, int stride) {
  Texture& tex = *page(slot.page);
  auto& px = tex.pixels();
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = px.data() + (static_cast<std::size_t>(slot.y + y) * pageSize_ + slot.x) * 4;
    const std::uint8_t* src = rgba + static_cast<std::size_t>(y) * stride;
    for (int i = 0; i < w * 4; ++i) row[i] = src[i];
  }
  tex.MarkChanged();
}

}  // namespace vt
