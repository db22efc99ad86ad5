// The shared reader of outside JSON: absent members keep their defaults, present members of
// the wrong kind are reported with the file and the path, and nothing throws.

#include "engine/scene/json_reader.h"

#include <gmock/gmock.h>

namespace vt {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Json = nlohmann::json;

// Reads one flat document through a JsonReader in three rounds: good members, absent members, then
// members of the wrong kind or range. The variables and the error list carry over between rounds,
// so the later checks prove that a failed read left the earlier values alone. The order of the
// failing calls matters, because the errors are compared as an exact sequence.
TEST(JsonReaderTest, ReadsPresentMembersKeepsDefaultsAndReportsWrongKinds) {
  const Json doc = Json::parse(R"({"name": "A", "on": true, "speed": 2.5, "count": 3, "list": [1],
    "wrongName": 4, "wrongOn": "yes", "huge": 1e300, "big": 9223372036854775807, "fraction": 1.5, "tag/x": {}})");
  std::vector<std::string> errors;
  const JsonReader r("f.json", errors);
  std::string name = "default";
  bool on = false;
  float speed = 1;
  int count = 0;
  // The last argument is the path of the enclosing object and serves the message: the document is
  // flat, yet the error for wrongName reads /objects/0/wrongName.
  EXPECT_TRUE(r.Read(doc, "name", name, "/objects/0"));
  EXPECT_TRUE(r.Read(doc, "on", on, ""));
  EXPECT_TRUE(r.Read(doc, "speed", speed, ""));
  EXPECT_TRUE(r.Read(doc, "count", count, ""));
  EXPECT_EQ(name, "A");
  EXPECT_TRUE(on);
  EXPECT_EQ(speed, 2.5f);
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(errors.empty());

  EXPECT_FALSE(r.Read(doc, "absent", name, ""));
  EXPECT_FALSE(r.Array(doc, "absent", ""));
  EXPECT_EQ(name, "A");
  EXPECT_TRUE(errors.empty()) << "an absent member is no error";

  EXPECT_FALSE(r.Read(doc, "wrongName", name, "/objects/0"));
  EXPECT_FALSE(r.Read(doc, "wrongOn", on, ""));
  // 1e300 is a valid double but lies beyond the float range of about 3.4e38, so it must be
  // refused, not turned into infinity.
  EXPECT_FALSE(r.Read(doc, "huge", speed, ""));
  // This is the largest 64-bit signed value; it is an integer but does not fit the int it is read
  // into.
  EXPECT_FALSE(r.Read(doc, "big", count, ""));
  EXPECT_FALSE(r.Read(doc, "fraction", count, ""));
  EXPECT_FALSE(r.Object(doc, "list", ""));
  // A slash inside a key is written ~1 in a JSON Pointer, hence /tag~1x in the expected error.
  EXPECT_FALSE(r.Array(doc, "tag/x", ""));
  EXPECT_EQ(name, "A");
  EXPECT_EQ(speed, 2.5f);
  EXPECT_EQ(count, 3);
  EXPECT_THAT(errors, ElementsAre("f.json: /objects/0/wrongName: expected a string, not a number",
                                  "f.json: /wrongOn: expected true or false, not a string",
                                  "f.json: /huge: expected a number, not 1e+300",
                                  "f.json: /big: expected an integer, not 9223372036854775807",
                                  "f.json: /fraction: expected an integer, not 1.5",
                                  "f.json: /list: expected an object, not a list",
                                  "f.json: /tag~1x: expected a list, not an object"));
}

TEST(JsonReaderTest, ParseRefusesBrokenTextAndDeepNestingWithoutThrowing) {
  Json out;
  std::string error;
  EXPECT_TRUE(ParseJson("// a comment\n{\"a\": [1, \"[[[[\"]}", out, error)) << error;
  EXPECT_EQ(out["a"][1], "[[[[");
  const struct {
    std::string text;
    const char* expected;
  } cases[] = {
      {"{\"a\": [1, 2", "not valid JSON: parse error at line 1, column 12"},
      {"", "not valid JSON"},
      {"[1e400]", "not valid JSON"},
      {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 200 levels"},
      {std::string(100000, '{'), "nested deeper than 200 levels"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(ParseJson(c.text, out, error)) << c.text.substr(0, 20);
    EXPECT_THAT(error, HasSubstr(c.expected)) << c.text.substr(0, 20);
  }
  // The limit is inclusive: exactly kMaxJsonDepth levels still parse.
  const std::string deepest = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
  EXPECT_TRUE(ParseJson(deepest, out, error)) << error;
}

}  // namespace
}  // namespace vt
