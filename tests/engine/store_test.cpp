// The preferences store: kinds kept apart, deletes, durability across kills.

#include "engine/store/preferences.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace vt {
namespace {

// Runs the preferences store against real files in a temporary directory named after the process
// and the test, which is removed before and after each test. Opening a second store on the same
// directory shows what reached the disk, as opposed to what the first one held in memory. Save is
// the point of durability: values set after it may be lost, while values saved before it must be
// found. The last test checks this with a child process killed at arbitrary moments.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("vt-store-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(StoreTest, StringsAndIntegersAreKeptApartAndSurviveAReopen) {
  {
    Preferences p;
    ASSERT_TRUE(p.Open(dir));
    p.SetString("SaveCoin", "120");
    p.SetInt("SaveVersionCode", 3);
    p.SetString("Empty", "");
    p.SetString("Unicode", "Tiếng Việt;日本語");
    EXPECT_EQ(p.GetInt("SaveCoin", -1), -1) << "a string is not read as an integer";
    EXPECT_EQ(p.GetString("SaveVersionCode", "none"), "none");
    ASSERT_TRUE(p.Save());
    p.SetInt("NotSaved", 1);  // never flushed: lost with the process
  }
  Preferences p;
  ASSERT_TRUE(p.Open(dir));
  EXPECT_EQ(p.GetString("SaveCoin"), "120");
  EXPECT_EQ(p.GetInt("SaveVersionCode"), 3);
  EXPECT_TRUE(p.HasKey("Empty"));
  EXPECT_EQ(p.GetString("Empty", "default"), "");
  EXPECT_EQ(p.GetString("Unicode"), "Tiếng Việt;日本語");
  EXPECT_FALSE(p.HasKey("NotSaved"));
  EXPECT_EQ(p.GetInt("Missing", 42), 42);

  // A key changes kind when written as the other kind.
  p.SetInt("SaveCoin", 5);
  // Writing the integer replaced the string of the same key, so a string read falls back to its
  // default.
  EXPECT_EQ(p.GetString("SaveCoin", "gone"), "gone");
  p.DeleteKey("SaveVersionCode");
  // The deletion is pending until this save, just like a write.
  ASSERT_TRUE(p.Save());
  Preferences q;
  ASSERT_TRUE(q.Open(dir));
  EXPECT_EQ(q.GetInt("SaveCoin"), 5);
  EXPECT_FALSE(q.HasKey("SaveVersionCode"));
  // DeleteAll comes before the new key, and one save carries both in that order, so "After" is the
  // sole survivor.
  q.DeleteAll();
  q.SetString("After", "x");
  ASSERT_TRUE(q.Save());
  Preferences r;
  ASSERT_TRUE(r.Open(dir));
  EXPECT_EQ(r.Keys(), (std::set<std::string>{"After"}));
}

TEST_F(StoreTest, ADamagedFileIsSetAsideAndAFreshStoreStarts) {
  std::filesystem::create_directories(dir);
  // The temporary stream is destroyed at the end of this statement, so the file is flushed and
  // closed before Open reads it.
  std::ofstream(dir / "preferences.db") << "this is not a database, it is a hand-edited mess";
  Preferences p;
  ASSERT_TRUE(p.Open(dir));
  EXPECT_TRUE(p.Keys().empty());
  p.SetInt("k", 1);
  EXPECT_TRUE(p.Save());
  // Counts the names that begin with the prefix: rfind from position 0 can only match there, and
  // each match adds 1.
  int aside = 0;
  for (auto& e : std::filesystem::directory_iterator(dir))
    aside += e.path().filename().string().rfind("preferences.db.damaged-", 0) == 0;
  EXPECT_EQ(aside, 1);
}

// A writer process saves a rising counter and tells the parent each value whose save has
// returned; the parent kills it at random moments. Every acknowledged value must be there,
// and the pair written in one save must never be torn.
TEST_F(StoreTest, KilledWritersNeverLoseAnAcknowledgedSaveNorTearOne) {
  // A fixed seed repeats the same delays on each run, though where the kill lands still depends on
  // scheduling.
  std::mt19937 rng(12345);
  int lastAck = 0;
  for (int trial = 0; trial < 12; ++trial) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child must never return into the test framework, where TearDown would delete the
    // directory. It ends by _exit or by the kill.
    if (pid == 0) {
      ::close(fds[0]);
      Preferences p;
      if (!p.Open(dir)) ::_exit(3);
      // Carries on from the stored value, so the counter rises across all trials; an empty store
      // begins at 1.
      for (int i = p.GetInt("counter") + 1;; ++i) {
        p.SetInt("counter", i);
        p.SetString("mirror", "value " + std::to_string(i));
        if (p.Save()) {
          // The value is sent only after Save has returned, so the parent never hears of a save
          // that is not finished. A write this small to a pipe is atomic, so no partial number
          // arrives.
          if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
        }
      }
    }
    ::close(fds[1]);
    ::usleep(std::uniform_int_distribution<int>(2000, 40000)(rng));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Values already in the pipe outlive the writer. With both write ends closed, read returns 0
    // after the last one and the loop ends.
    int v;
    while (::read(fds[0], &v, sizeof v) == sizeof v) lastAck = v;
    ::close(fds[0]);

    Preferences check;
    ASSERT_TRUE(check.Open(dir));
    const int stored = check.GetInt("counter");
    EXPECT_GE(stored, lastAck) << "trial " << trial;
    // If 41 was acknowledged and the kill fell between the save of 42 and its message, 42 is
    // stored. More than one ahead is impossible, because the writer reports each save before it
    // starts the next.
    EXPECT_LE(stored, lastAck + 1) << "at most the save in flight may have landed";
    EXPECT_EQ(check.GetString("mirror"), stored == 0 ? "" : "value " + std::to_string(stored));
    // The next writer starts from what is stored, which may be one above the last message, so the
    // bound has to move with it.
    lastAck = stored;
  }
  EXPECT_GT(lastAck, 0) << "the writers never got a save through";
}

}  // namespace
}  // namespace vt
