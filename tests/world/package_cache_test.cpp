// The track package from the web service: the version reply, the kept copy and its version,
// and the pool's boot against a scripted server on 127.0.0.1. A package replaces the kept one
// only when it arrived whole and can build every scene; an unknown version keeps what is kept.

#include "core/modules.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/net/http.h"
#include "engine/scene/engine.h"
#include "engine/store/preferences.h"
#include "online/package_cache.h"
#include "world/create_pool_terrains.h"
#include "world/register_world.h"
#include "world/terrain_information.h"
#include "world/terrain_package.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace vt {
namespace {

namespace fs = std::filesystem;

// Follows a track package from the version reply to the pool that plays it, first the parsing
// alone, then whole boots over HTTP, then the store alone. A boot asks for the version, compares
// it with the kept one, and downloads, stores and builds only when they differ or the copy is
// gone. What is kept lives in two places, the version in the preferences and the text in the cache
// folder, and tests clear them separately. The scripted server answers on other threads, so its
// replies are shared under a mutex.
TEST(PackageVersionReply, NamesAVersionOrNone) {
  // The number must fit 32 unsigned bits: 4294967295 is the last one taken, and 4294967296 gives
  // none instead of wrapping to 0. It must also end at white space or at the end of the text, so a
  // remark after a space is fine while 12abc and 12.5 are refused.
  const struct {
    const char* reply;
    std::optional<PackageVersion> version;
  } cases[] = {
      {"version: 12", 12},
      {"version: 0", 0},
      {"version: 4294967295", 4294967295u},
      {"version: 2147483648", 2147483648u},
      {"  version: 12\r\n", 12},
      {"version:12", 12},
      {"version 12", 12},
      {"version: version: 12", 12},
      {"version: 12 (Monday's pieces)", 12},
      {"\xEF\xBB\xBFversion: 12", 12},
      {"version: 007", 7},
      {"", std::nullopt},
      {"Done", std::nullopt},
      {"null", std::nullopt},
      {"12", std::nullopt},
      {"version: ", std::nullopt},
      {"version: twelve", std::nullopt},
      {"version: 12abc", std::nullopt},
      {"version: 12.5", std::nullopt},
      {"version: -1", std::nullopt},
      {"version: +12", std::nullopt},
      {"version: 4294967296", std::nullopt},
      {"version: 99999999999999999999999", std::nullopt},
      {"<html>version: 12</html>", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParsePackageVersion(c.reply), c.version) << '"' << c.reply << '"';
}

// Two chunk templates carrying the codes of the test's scene, of a given length, so that a pool
// shows which package it was built from.
std::string PackageText(float length, const std::vector<std::string>& codes = {"A01", "A02"}) {
  Json doc = Json::object();
  doc["format"] = TerrainPackage::kFormat;
  // This number belongs to the document and stays 1 whatever version the server announces for the
  // package.
  doc["version"] = 1;
  doc["names"] = Json::array();
  doc["templates"] = Json::object();
  for (const std::string& code : codes) {
    const std::string name = "chunk_" + code;
    doc["names"].push_back(name);
    doc["templates"][name] = {
        {"name", name},
        {"components", {{{"type", "TerrainInformation"}, {"codeTerrain", code}, {"lengthTerrain", length}}}}};
  }
  // The same length and codes give the same text, which lets the tests compare a loaded copy with
  // a second call.
  return doc.dump();
}

// The two lengths differ from each other and from the 0 that Boot returns for an empty pool.
constexpr float kKeptLength = 22;
constexpr float kServedLength = 33;

class PackageBootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs side by side out of each other's folder.
    dir = fs::temp_directory_path() / ("vt-package-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    SetDataDir(dir);
    ASSERT_TRUE(Preferences::Instance().Open(dir));
    RegisterWorldComponents();
    // Each connection ends after one request, so no idle one holds up the server's stop.
    server.set_keep_alive_max_count(1);
    server.Get("/Orbitpine/Quillrun/AssetBundles/GetVersion.php", [this](const httplib::Request&, httplib::Response& res) {
      // Waiting gives the mutex up, so the package handler and TearDown can still take it.
      std::unique_lock lock(mutex);
      // A silent server: the reply comes only once the test is over.
      if (silent) released.wait_for(lock, std::chrono::seconds(20), [this] { return !silent; });
      res.status = versionStatus;
      res.set_content(versionBody, "text/plain");
    });
    server.Get("/Orbitpine/Quillrun/AssetBundles/Android/terrainsdata", [this](const httplib::Request&, httplib::Response& res) {
      // Counted before the lock is taken; the counter is atomic because the test's thread reads
      // and resets it.
      ++packageRequests;
      std::lock_guard lock(mutex);
      res.status = packageStatus;
      res.set_content(packageBody, "application/json");
    });
    // Binding here, before the thread starts, means the port is known by the time Boot builds the
    // host from it.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    previousSink = SetLogSink([this](std::string_view line) { log += std::string(line) + "\n"; });
  }
  void TearDown() override {
    // The sink writes into this fixture's log, so it must be gone before the fixture is.
    SetLogSink(std::move(previousSink));
    {
      std::lock_guard lock(mutex);
      // A handler may still be waiting in silence. It has to be released before the stop, or
      // joining the thread could take up to its 20 seconds.
      silent = false;
    }
    released.notify_all();
    server.stop();
    thread.join();
    ResetModulesToDefaults();
    // A static flag, which would otherwise carry over into the next test.
    CreatePoolTerrains::fetchFromChosenServer = false;
    Preferences::Instance().Close();
    fs::remove_all(dir);
  }

  void Serve(int vStatus, std::string vBody, int pStatus = 200, std::string pBody = PackageText(kServedLength)) {
    std::lock_guard lock(mutex);
    versionStatus = vStatus;
    versionBody = std::move(vBody);
    packageStatus = pStatus;
    packageBody = std::move(pBody);
  }

  // A new object each time, so what it reports comes from the folder and the preferences and not
  // from what an earlier object remembers.
  PackageCache Cache() { return PackageCache(dir / "cache", "terrainsdata", Preferences::Instance()); }

  // One start of the game: a fresh engine and pool, ticked until the pool is built. Returns the
  // length of the first pooled chunk, which tells the package it came from (0 when none). Game
  // time runs ahead of the clock here, so the server's replies get a generous limit.
  float Boot(float versionGiveUpSeconds = 40) {
    ResetModulesToDefaults();
    Modules.SetServerHost("http://127.0.0.1:" + std::to_string(port));
    log.clear();
    packageRequests = 0;
    Engine engine;
    engine.AddSystem(&Http::Instance());
    auto* pool = engine.CreateObject("Pool")->AddComponent<CreatePoolTerrains>();
    // The one scene needs both codes, so a package with only A01 cannot build it.
    pool->listSceneTerrain.push_back({{"A01", "A02"}});
    pool->useLocalAsset = false;
    pool->versionGiveUpSeconds = versionGiveUpSeconds;
    pool->StartLoading();
    bool sawDone = false;
    int frames = 0;
    // The cap is 100 seconds of game time. The pause of a millisecond gives the server real time
    // to answer: the default limit of 40 game seconds is 2400 frames, so at least 2.4 real
    // seconds.
    for (; frames < 6000 && !pool->complete(); ++frames) {
      engine.Tick(1.0 / 60);
      sawDone = sawDone || (pool->GetIndexLoad() == 0 && pool->GetPercent() >= 1.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The HTTP system outlives this local engine and has to be taken out before the engine is
    // destroyed.
    engine.RemoveSystem(&Http::Instance());
    EXPECT_TRUE(pool->complete()) << log;
    EXPECT_TRUE(sawDone) << "the loading screen shows the download done before the pool builds";
    // Game seconds counted from the frames, so a slow machine does not lengthen them.
    bootSeconds = static_cast<float>(frames) / 60;
    SceneObject* first = pool->listUseTerrain.empty() || pool->listUseTerrain[0].listTerrain.empty()
                             ? nullptr
                             : pool->listUseTerrain[0].listTerrain[0].get();
    auto* info = first ? first->GetComponent<TerrainInformation>() : nullptr;
    return info ? info->lengthTerrain : 0;
  }

  // A failed assertion leaves only this helper; the calling test goes on.
  void Keep(PackageVersion version, float length) {
    std::string error;
    ASSERT_TRUE(Cache().Store(version, PackageText(length), error)) << error;
  }

  fs::path dir;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::mutex mutex;
  std::condition_variable released;
  bool silent = false;
  int versionStatus = 200;
  std::string versionBody;
  int packageStatus = 200;
  std::string packageBody;
  std::atomic<int> packageRequests{0};
  std::string log;
  LogSink previousSink;
  float bootSeconds = 0;
};

TEST_F(PackageBootTest, ANewVersionIsDownloadedKeptAndPlayedThenPlayedFromTheCopy) {
  Serve(200, "version: 4294967295");
  EXPECT_EQ(Boot(), kServedLength) << log;
  EXPECT_EQ(packageRequests, 1);
  // The version is past the range of a signed int and must come back unchanged.
  EXPECT_EQ(Cache().StoredVersion(), 4294967295u);
  EXPECT_EQ(Cache().Load(), PackageText(kServedLength));

  // The next start finds the same version kept and asks for nothing more.
  Preferences::Instance().Open(dir);
  EXPECT_EQ(Boot(), kServedLength) << log;
  // Boot sets the counter to 0 at its start, so this speaks for the second start alone.
  EXPECT_EQ(packageRequests, 0);
  EXPECT_NE(log.find("version 4294967295 kept"), std::string::npos) << log;
}

TEST_F(PackageBootTest, OnlyAWholeUsablePackageOfAKnownVersionReplacesTheKeptOne) {
  const std::string good = PackageText(kServedLength);
  // Each row starts with version 5 kept. Version 0 replaces it, so a different number is enough
  // and it need not be higher. In the rows that ask for the package once and still keep 5, the
  // download was made and then refused.
  const struct {
    const char* what;
    int versionStatus;
    std::string versionBody;
    int packageStatus;
    std::string packageBody;
    // What is kept afterwards and what plays: the served package or the one kept before.
    PackageVersion keptVersion;
    bool served;
    int packageRequests;
  } cases[] = {
      {"the same version", 200, "version: 5", 200, good, 5, false, 0},
      {"a newer version", 200, "version: 6", 200, good, 6, true, 1},
      {"version 0 is a version", 200, "version: 0", 200, good, 0, true, 1},
      {"an empty reply", 200, "", 200, good, 5, false, 0},
      {"a failed reply", 404, "null", 200, good, 5, false, 0},
      {"junk after the word", 200, "version: soon", 200, good, 5, false, 0},
      {"a cut package", 200, "version: 6", 200, good.substr(0, good.size() / 2), 5, false, 1},
      {"a package of another kind", 200, "version: 6", 200, "PK\x03\x04", 5, false, 1},
      {"an empty package", 200, "version: 6", 200, "", 5, false, 1},
      {"a missing package", 200, "version: 6", 404, "", 5, false, 1},
      {"a package lacking a code", 200, "version: 6", 200, PackageText(kServedLength, {"A01"}), 5, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Folder and preferences are both emptied, so that no row inherits a version or a copy from
    // the one before.
    fs::remove_all(dir / "cache");
    Preferences::Instance().DeleteAll();
    Keep(5, kKeptLength);
    Serve(c.versionStatus, c.versionBody, c.packageStatus, c.packageBody);
    EXPECT_EQ(Boot(), c.served ? kServedLength : kKeptLength) << log;
    EXPECT_EQ(packageRequests, c.packageRequests);
    EXPECT_EQ(Cache().StoredVersion(), c.keptVersion);
    EXPECT_EQ(Cache().Load(), c.served ? good : PackageText(kKeptLength));
  }
}

TEST_F(PackageBootTest, AKeptVersionWhoseCopyIsGoneIsFetchedAgain) {
  Keep(5, kKeptLength);
  // Only the text goes; version 5 stays in the preferences. The served version matches it, yet the
  // package must be fetched.
  fs::remove_all(dir / "cache");
  Serve(200, "version: 5");
  EXPECT_EQ(Boot(), kServedLength) << log;
  EXPECT_EQ(packageRequests, 1);
  EXPECT_EQ(Cache().Load(), PackageText(kServedLength));
}

TEST_F(PackageBootTest, WithNothingKeptAFailurePlaysTheBuiltInPackage) {
  Serve(200, "version: 6", 200, "{\"format\": ");
  // The length of the built-in package is not fixed here, only that it is not the served one.
  EXPECT_NE(Boot(), kServedLength);
  EXPECT_NE(log.find("playing the track package built in"), std::string::npos) << log;
  EXPECT_EQ(Cache().StoredVersion(), std::nullopt);
  EXPECT_EQ(Cache().Load(), std::nullopt);
}

TEST_F(PackageBootTest, ASilentServerIsGivenUpWithinTheLimitAndTheKeptPackagePlays) {
  Keep(5, kKeptLength);
  {
    // The handler reads the flag on a server thread, so it is set under the mutex.
    std::lock_guard lock(mutex);
    silent = true;
  }
  EXPECT_EQ(Boot(1.0f), kKeptLength) << log;
  // 3 seconds are 180 frames, of which waiting for the version may take about 60.
  EXPECT_LT(bootSeconds, 3.0f) << "one second for the version, one frame of 100 %, two clones";
  EXPECT_EQ(Cache().StoredVersion(), 5u);
}

TEST(PackageCacheTest, TheKeptVersionReadsTextAndTheIntegerOfOlderGames) {
  const fs::path dir = fs::temp_directory_path() / ("vt-package-store-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // An object of its own instead of the shared instance, so this test needs neither server nor
  // engine.
  Preferences prefs;
  ASSERT_TRUE(prefs.Open(dir));
  PackageCache cache(dir / "cache", "terrainsdata", prefs);
  EXPECT_EQ(cache.StoredVersion(), std::nullopt) << "nothing kept yet";
  // A version stored as an integer is read as well as one stored as text, while a negative number
  // or a word counts as nothing kept.
  prefs.SetInt("AssetVersion", 5);
  EXPECT_EQ(cache.StoredVersion(), 5u);
  prefs.SetInt("AssetVersion", -3);
  EXPECT_EQ(cache.StoredVersion(), std::nullopt);
  prefs.SetString("AssetVersion", "soon");
  EXPECT_EQ(cache.StoredVersion(), std::nullopt);

  std::string error;
  // The store takes the text as it comes: these bytes are no package and are still kept.
  ASSERT_TRUE(cache.Store(4294967295u, "bytes", error)) << error;
  // Closing and opening again makes the version come from the disk.
  prefs.Close();
  ASSERT_TRUE(prefs.Open(dir));
  EXPECT_EQ(cache.StoredVersion(), 4294967295u) << "saved, and read back past the int range";
  EXPECT_EQ(cache.Load(), "bytes");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vt
