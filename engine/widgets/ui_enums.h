/*
 * Gives enum fields their JSON form from one list of name and value pairs. VT_ENUM_NAMES generates
 * a struct whose List() returns the pairs, and specialises FieldTraits for the enum by deriving
 * from NamedEnumTraits. Saving and loading both search that list in order, so the first match
 * wins.
 */
#pragma once
// Enumerations of the interface read from data by name ("alignment": "middleCenter"); an
// integer is accepted too. VT_ENUM_NAMES must come before any component declares a field of
// that type.

#include "engine/scene/reflection.h"
#include "engine/text/text_layout.h"

#include <span>
#include <string>
#include <utility>

namespace vt::detail {

template <class E, class Names>
struct NamedEnumTraits {
  static const char* Name() { return "enum"; }
  static void ToJson(const E& v, Json& out, DumpContext&) {
    for (const auto& [name, value] : Names::List())
      if (value == v) {
        out = name;
        return;
      }
    // A value with no name in the list is written as its integer.
    out = static_cast<long long>(v);
  }
  // Accepts a listed name, matched exactly, or the integer of a listed value. Anything else
  // reports an error that quotes the input and the valid names, and leaves v as it was.
  static void FromJson(E& v, const Json& in, LoadContext& ctx) {
    if (in.is_string()) {
      const std::string s = in.get<std::string>();
      for (const auto& [name, value] : Names::List())
        if (s == name) {
          v = value;
          return;
        }
    } else if (in.is_number_integer()) {
      const long long i = in.get<long long>();
      // Looked up instead of cast, so an integer outside the list can't become an enum value.
      for (const auto& [name, value] : Names::List())
        if (static_cast<long long>(value) == i) {
          v = value;
          return;
        }
    }
    std::string names;
    for (const auto& [name, value] : Names::List()) names += (names.empty() ? "" : ", ") + std::string(name);
    ctx.Error("expected one of " + names + ", got " + in.dump());
  }
  static void Copy(E& d, const E& s, CloneContext&) { d = s; }
};

}  // namespace vt::detail

// Opens namespace vt itself, so use it at global scope, with the enum's plain name, since that
// name is pasted into the struct's. The pairs are variadic because the commas inside their braces
// would split them into separate macro arguments. kList is static, so the returned span stays
// valid.
#define VT_ENUM_NAMES(Enum, ...)                                                          \
  namespace vt {                                                                          \
  struct Enum##Names {                                                                    \
    static std::span<const std::pair<const char*, Enum>> List() {                         \
      static constexpr std::pair<const char*, Enum> kList[] = {__VA_ARGS__};              \
      return kList;                                                                       \
    }                                                                                     \
  };                                                                                      \
  template <>                                                                             \
  struct FieldTraits<Enum> : detail::NamedEnumTraits<Enum, Enum##Names> {};               \
  }

VT_ENUM_NAMES(TextAnchor, {"upperLeft", TextAnchor::kUpperLeft}, {"upperCenter", TextAnchor::kUpperCenter},
              {"upperRight", TextAnchor::kUpperRight}, {"middleLeft", TextAnchor::kMiddleLeft},
              {"middleCenter", TextAnchor::kMiddleCenter}, {"middleRight", TextAnchor::kMiddleRight},
              {"lowerLeft", TextAnchor::kLowerLeft}, {"lowerCenter", TextAnchor::kLowerCenter},
              {"lowerRight", TextAnchor::kLowerRight})
