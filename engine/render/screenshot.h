#pragma once
// PNG files of rendered frames.

#include <cstdint>
#include <string>
#include <vector>

namespace vt {

/// Writes RGBA8 pixels (row 0 at the top) as a PNG; false with the reason in `error`.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace vt
