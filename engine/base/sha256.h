#pragma once
// SHA-256, for identifiers derived from machine facts (never for secrets at rest).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

std::array<std::uint8_t, 32> Sha256(std::string_view data);
std::string Sha256Hex(std::string_view data);

}  // namespace vt
