// The track package as it arrives from the web service: a good one is read, anything else is
// refused with a reason and never throws.

#include "world/terrain_package.h"

#include <gtest/gtest.h>

#include <string>

namespace vt {
namespace {

// Each argument is pasted in as raw JSON, so the caller decides its type as well as its value: 5
// arrives as a number, while a string has to bring its own quotes. This lets a case put the wrong
// kind of value into a single field.
std::string Package(const std::string& format, const std::string& version, const std::string& names,
                    const std::string& templates) {
  return "{\"format\": " + format + ", \"version\": " + version + ", \"names\": " + names +
         ", \"templates\": " + templates + "}";
}

// Quoted here because Package adds no quotes of its own.
const std::string kFormat = std::string("\"") + TerrainPackage::kFormat + "\"";

TEST(TerrainPackageTest, AGoodPackageIsRead) {
  std::string error;
  auto p = TerrainPackage::FromText(Package(kFormat, "7", "[\"a\"]", "{\"a\": {\"name\": \"a\"}}"), error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->version, 7);
  EXPECT_EQ(p->names, std::vector<std::string>{"a"});
}

TEST(TerrainPackageTest, BadPackagesAreRefusedWithAReason) {
  const std::string good = "{\"a\": {\"name\": \"a\"}}";
  // Apart from the first two cases and the last, each package has one wrong field and is otherwise
  // good, so the refusal must come from that field. 4294967296 is 2 to the 32nd, which would turn
  // into an ordinary 0 if it were cut to a 32-bit int before the range check.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"not JSON", "{\"format\": "},
      {"a list", "[]"},
      {"format of another kind", Package("5", "1", "[\"a\"]", good)},
      {"another format", Package("\"zip\"", "1", "[\"a\"]", good)},
      {"version as text", Package(kFormat, "\"1\"", "[\"a\"]", good)},
      {"version past an int", Package(kFormat, "4294967296", "[\"a\"]", good)},
      {"negative version", Package(kFormat, "-1", "[\"a\"]", good)},
      {"names not a list", Package(kFormat, "1", "{}", good)},
      {"a name that is no template", Package(kFormat, "1", "[\"b\"]", good)},
      {"a name of another kind", Package(kFormat, "1", "[3]", good)},
      {"a template that is no node", Package(kFormat, "1", "[\"a\"]", "{\"a\": 5}")},
      {"nesting past any content", std::string(100000, '[') + std::string(100000, ']')},
  };
  for (const auto& c : cases) {
    std::string error;
    std::shared_ptr<TerrainPackage> p;
    EXPECT_NO_THROW(p = TerrainPackage::FromText(c.text, error)) << c.what;
    EXPECT_FALSE(p) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
}  // namespace vt
