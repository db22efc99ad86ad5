#pragma once
// Places rectangles on texture pages, row by row ("shelves"). Used by the glyph atlas and by
// the interface's generated sprites. Nothing is ever freed: pages fill up and new ones start.

#include "engine/render/texture.h"

#include <memory>
#include <string>
#include <vector>

namespace vt {

class AtlasPacker {
 public:
  struct Slot {
    int page = -1;
    int x = 0, y = 0;  // top-left pixel of the usable area
  };

  /// Pages are `pageSize` square, transparent, named "<name> <page>".
  AtlasPacker(std::string name, int pageSize, int padding = 1);

  /// Finds room for w x h pixels (plus padding), starting a page when the open ones are full.
  /// False only for a rectangle larger than a page.
  bool Allocate(int w, int h, Slot& out);
  /// Copies an 8-bit coverage image as white with that alpha; bumps the page's version.
  void WriteAlpha(const Slot& slot, int w, int h, const std::uint8_t* alpha, int stride);
  /// Copies RGBA8 pixels; bumps the page's version.
  void WriteRgba(const Slot& slot, int w, int h, const std::uint8_t* rgba, int stride);

  const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }
  Texture* page(int index) const { return pages_[static_cast<std::size_t>(index)].get(); }
  int pageSize() const { return pageSize_; }

 private:
  struct Shelf {
    int y = 0, height = 0, cursor = 0;
  };
  struct Page {
    std::vector<Shelf> shelves;
    int used = 0;  // height taken by shelves
  };
  bool AllocateOn(int pageIndex, int w, int h, Slot& out);

  std::string name_;
  int pageSize_;
  int padding_;
  std::vector<std::shared_ptr<Texture>> pages_;
  std::vector<Page> layout_;
};

/// The pages glyphs and the interface's generated sprites share (1024 x 1024), so that text
/// and the panels and buttons under it draw in one batch.
AtlasPacker& InterfaceAtlas();
/// A small opaque white block on those pages, for quads drawn in a plain colour.
void SolidWhite(const Texture*& texture, Rect& uv);

}  // namespace vt
