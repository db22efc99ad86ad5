// The track package's version spans the game's range, 0 to 4294967295: set by the operator
// or derived from the file, and announced as it is.

#include <gtest/gtest.h>

#include <string>

#include "server/content.h"
#include "tests/server/test_support.h"

namespace vt::server {
namespace {

// An accepted text must also arrive in packageVersion unchanged. The table steps over two edges:
// 2147483648 is one past the signed 32-bit maximum and still fits, while 4294967296 is one past
// the unsigned one and does not.
TEST(server_package_version, TheOperatorsVersionTakesTheWholeRange) {
  const struct {
    const char* value;
    bool accepted;
  } cases[] = {
      {"0", true}, {"2147483648", true}, {"4294967295", true}, {"4294967296", false}, {"-1", false}, {"7x", false},
  };
  for (const auto& c : cases) {
    Settings s;
    const auto problems = ParseSettings({"--package-version", c.value}, "/opt/vt", s);
    EXPECT_EQ(problems.empty(), c.accepted) << c.value;
    if (c.accepted) EXPECT_EQ(s.packageVersion, std::stoll(c.value)) << c.value;
  }
}

TEST(server_package_version, TheDigestUsesTheWholeRangeAndIsNeverZero) {
  bool aboveInt = false;
  // The inputs are fixed texts, so a run gives the same digests as the one before. If digests
  // spread evenly, 64 of them all landing at or below 2147483647 has a chance of 1 in 2^64.
  for (int i = 0; i < 64; ++i) {
    const int64_t version = PackageVersionOf("package " + std::to_string(i));
    EXPECT_GT(version, 0);
    EXPECT_LE(version, kMaxPackageVersion);
    aboveInt = aboveInt || version > 2147483647;
  }
  EXPECT_TRUE(aboveInt) << "half of all digests lie above the int range";
  EXPECT_NE(PackageVersionOf("package 1"), PackageVersionOf("package 2"));
}

TEST(server_package_version, TheLargestVersionIsAnnouncedWhole) {
  std::string why;
  bool missing = false;
  const auto database = testing::TestDatabase::Create(testing::Backend::Sqlite, why, missing);
  ASSERT_TRUE(database) << why;
  // A version squeezed through a signed 32-bit integer on its way to the reply would read -1 here.
  testing::TestServer server(*database, [](Settings& s) { s.packageVersion = kMaxPackageVersion; });
  const testing::HttpReply reply = server.Get("/Orbitpine/Quillrun/AssetBundles/GetVersion.php");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "version: 4294967295");
}

}  // namespace
}  // namespace vt::server
