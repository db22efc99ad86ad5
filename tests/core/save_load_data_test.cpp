// The cipher and the guarded read and write.

#include "tests/core/core_fixture.h"

namespace vt::test {
namespace {

class GuardedStoreTest : public CoreTest {};

TEST_F(GuardedStoreTest, TheTableHoldsEachAllowedSymbolOnce) {
  const auto& t = SaveLoadData::banKyTu();
  ASSERT_EQ(t.size(), 67u);
  std::set<std::string> unique(t.begin(), t.end());
  EXPECT_EQ(unique.size(), 67u);
  for (const char* s : {"0", "9", "a", "z", "A", "Z", ";", "-", ".", ",", "/"}) EXPECT_TRUE(unique.count(s)) << s;
  EXPECT_EQ(SaveLoadData::khoaBiMat.size(), 6u);
}

TEST_F(GuardedStoreTest, KeyPositionsStretchTheKeyToTheText) {
  const std::string key = "ab";
  const auto& t = SaveLoadData::banKyTu();
  const int a = static_cast<int>(std::find(t.begin(), t.end(), "a") - t.begin());
  const int b = static_cast<int>(std::find(t.begin(), t.end(), "b") - t.begin());
  EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("12345", key), (std::vector<int>{a, b, a, b, a}));
  EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("1", "abcdef"), (std::vector<int>{a}));
  // A key symbol outside the table appends nothing: the last slots stay 0.
  EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("123", "a_b"), (std::vector<int>{a, b, 0}));
  EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("12", ""), (std::vector<int>{0, 0}));
}

TEST_F(GuardedStoreTest, EncipheringRoundTripsAndDropsForeignCharacters) {
  for (const std::string text : {"0", "5000", "003;018", "xxx;002;003", "-2500", "1;1;2000", "a/b.c,d-e"}) {
    const std::string enc = SaveLoadData::MaHoaVigenere(text, "k3Y;z");
    EXPECT_EQ(enc.size(), text.size());
    EXPECT_EQ(SaveLoadData::GiaiMaVigenere(enc, "k3Y;z"), text);
  }
  EXPECT_EQ(SaveLoadData::MaHoaVigenere("a b", "k3Y;z").size(), 2u);
}

TEST_F(GuardedStoreTest, AValueReadsOnlyWhileItsCheckCopyAgrees) {
  SaveLoadData::SaveData("SaveCoin", "1200", true);
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "1200");
  EXPECT_TRUE(store->HasKey("SaveCoinmh"));

  store->SetString("SaveCoin", "999999");  // edited by hand, copy left alone
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");
  store->DeleteKey("SaveCoinmh");
  store->SetString("SaveCoin", "1200");
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "") << "no check copy, no value";

  SaveLoadData::SaveData("SaveName", "Zoë", true);  // a character outside the table
  EXPECT_EQ(SaveLoadData::LoadData("SaveName", true), "");

  SaveLoadData::SaveData("SaveKey", "3", true);
  SaveLoadData::khoaBiMat = "other";
  EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), "") << "a copy made with another key";
  EXPECT_EQ(SaveLoadData::LoadData("SaveKey", false), "3");

  SaveLoadData::DeleteVar("SaveKey");
  EXPECT_FALSE(store->HasKey("SaveKey"));
  EXPECT_FALSE(store->HasKey("SaveKeymh"));
  SaveLoadData::DeleteAllVar("ignored");
  EXPECT_TRUE(store->Keys().empty());
}

TEST_F(GuardedStoreTest, DeviceKeysTakeWhatTheIdentifierHas) {
  EXPECT_EQ(SaveLoadData::KeyFromDevice("a1b2c3d4e5", "Vt8;Rk"), "a1b2c");
  EXPECT_EQ(SaveLoadData::KeyFromDevice("ab", "Vt8;Rk"), "ab");
  EXPECT_EQ(SaveLoadData::KeyFromDevice("", "Vt8;Rk"), "Vt8;Rk");
  // A short key still guards values.
  SaveLoadData::khoaBiMat = "ab";
  SaveLoadData::SaveData("SaveSkis", "17", true);
  EXPECT_EQ(SaveLoadData::LoadData("SaveSkis", true), "17");
}

// Every player's saves are enciphered with this table and key stretching: a change of either
// makes all of them unreadable, so the check copies of fixed texts are pinned here.
TEST_F(GuardedStoreTest, CheckCopiesOfFixedTextsNeverChange) {
  struct Case {
    const char* deviceId;
    const char* plain;
    const char* checkCopy;
  };
  const Case cases[] = {
      // every symbol once; the five-symbol key repeats 13 times and 2 symbols more
      {"a1b2c3d4e5f6", "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ;-.,/",
       "tOI-yGtUjqJ0TVI7Ak0vQNV7GZouD3fre6Slq4Zur4bK/RW;sMMIaPreCth4udS17mn"},
      // a key longer than the text is cut to it
      {"Zq9-/x", "5000", "pExH"},
      // an identifier shorter than five symbols is the whole key
      {"k3", "xxx;002;003;004;007", "ZcZ91yq91yx91yB91yI"},
      {"a1b2c3d4e5f6", "-2500", "dEyYQ"},
  };
  for (const Case& c : cases) {
    SaveLoadData::khoaBiMat = SaveLoadData::KeyFromDevice(c.deviceId, SaveLoadData::kDefaultKey);
    SaveLoadData::SaveData("SaveCoin", c.plain, true);
    EXPECT_EQ(store->GetString("SaveCoinmh"), c.checkCopy) << c.deviceId << " " << c.plain;
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), c.plain);
  }
  EXPECT_EQ(SaveLoadData::MaHoaVigenere("1;1;2000", SaveLoadData::kDefaultKey), "MQloP1B4") << "the built-in key";
}

}  // namespace
}  // namespace vt::test
