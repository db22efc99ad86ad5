// Random source, rounding, text helpers, the content folder's lookup.

#include "engine/base/math.h"
#include "engine/base/paths.h"
#include "engine/base/random.h"
#include "engine/base/sha256.h"
#include "engine/base/strings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <set>

namespace vt {
namespace {

// Checks the engine's base helpers against fixed inputs and written-out results: random ranges,
// rounding to int, text splitting and parsing, SHA-256 and the choice of the content folder. The
// tests share no state, so they can run in any order. Only the content folder test writes to disk,
// in a temporary tree that it builds first and removes at the end.
TEST(RandomTest, IntegerRangesExcludeTheTopAndRealRangesIncludeBoth) {
  Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Range(1, 4);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 4);
    seen.insert(v);
    const float f = r.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
  // An empty or reversed range gives its lower bound, so Range(5, 2) is 5.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  // The width of this range, 4294967295, does not fit in an int, so a signed subtraction of the
  // bounds would overflow.
  EXPECT_EQ(Random(0).Range(INT_MIN, INT_MAX) < INT_MAX, true);

  Random a(99), b(99);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextU32(), b.NextU32()) << "same seed, same sequence";
}

TEST(RoundingTest, TiesGoToEvenAndLargeValuesSaturate) {
  // Adding 0.5 and truncating would turn 2.5 into 3; ties to even give 2. Casting an out-of-range
  // double or NaN to int is undefined in C++, so the last rows pin explicit results for them.
  const struct {
    double in;
    int out;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.5, -2},
               {1e12, INT_MAX}, {-1e12, INT_MIN}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
  EXPECT_EQ(TruncToInt(-2.9), -2);
  EXPECT_EQ(TruncToInt(1e30), INT_MAX);
}

TEST(StringsTest, SplitKeepsEmptyPartsAndParsingIsStrict) {
  EXPECT_EQ(Split("003;018", ';'), (std::vector<std::string>{"003", "018"}));
  // The part count is the number of separators plus one, so empty text gives one empty part, not
  // none.
  EXPECT_EQ(Split("a;", ';'), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(Split("", ';'), (std::vector<std::string>{""}));
  EXPECT_EQ(Join({"a", "", "b"}, ";"), "a;;b");
  long long v;
  EXPECT_TRUE(ParseInt("-42", v));
  EXPECT_EQ(v, -42);
  // The last text exceeds the range of long long: overflow is a failed parse, not a clamped value.
  for (const char* bad : {"", "+1", "1.5", "12a", " 1", "99999999999999999999"}) EXPECT_FALSE(ParseInt(bad, v)) << bad;
  double d;
  EXPECT_TRUE(ParseFloat("2.5", d));
  EXPECT_FALSE(ParseFloat("2,5", d));
  EXPECT_EQ(TrimEnd("a\n\n", '\n'), "a");
}

TEST(Sha256Test, MatchesKnownDigests) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 1000 bytes span several 64-byte blocks, while the two texts above fit in one.
  EXPECT_EQ(Sha256Hex(std::string(1000, 'a')).substr(0, 16), "41edece42d63e8d9");
}

// An installed tree (bin/ beside share/game/assets) and a source tree, each present or not.
TEST(ContentRootTest, OverrideThenInstalledDataThenSourceTreeThenWorkingFolder) {
  namespace fs = std::filesystem;
  // The process id keeps test runs in parallel from sharing a tree.
  const fs::path dir = fs::temp_directory_path() / ("vt-content-root-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const fs::path bin = dir / "prefix" / "bin", installed = dir / "prefix" / "share" / "game";
  const fs::path source = dir / "source", empty = dir / "empty";
  fs::create_directories(bin);
  fs::create_directories(installed / "assets");
  fs::create_directories(source / "assets");
  fs::create_directories(empty);

  struct Case {
    const char* what;
    std::string override;
    fs::path programDir, relative, sourceRoot, expected;
  };
  const Case cases[] = {
      {"the override wins", "/elsewhere", bin, "../share/game", source, "/elsewhere"},
      {"installed data beside the program", "", bin, "../share/game", source, installed},
      {"an installed folder without assets is skipped", "", bin, "../share/other", source, source},
      {"no installed folder in this build", "", bin, "", source, source},
      {"program folder unknown", "", "", "../share/game", source, source},
      {"a source tree without assets is skipped", "", bin, "../share/other", empty, "."},
      {"nothing to fall back to", "", bin, "", "", "."},
  };
  for (const Case& c : cases) {
    // Paths compare by their text, so the installed folder must come back without the ".." of the
    // relative path.
    EXPECT_EQ(FindContentRoot(c.override, c.programDir, c.relative, c.sourceRoot), c.expected) << c.what;
  }
  fs::remove_all(dir);
}

TEST(ContentRootTest, ProgramDirIsTheRunningProgramsFolder) {
  EXPECT_TRUE(std::filesystem::exists(ProgramDir() / ProgramName()));
}

}  // namespace
}  // namespace vt
