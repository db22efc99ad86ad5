// Device facts: identifier, language names, dates.

#include "engine/device/device.h"

#include <gtest/gtest.h>

#include <cctype>

namespace vt::device {
namespace {

// Checks the free functions that report facts about the device, most of them in one pass of call
// and compare. The overrides set state that outlives a single call, so a test that sets one resets
// it before it ends, and later tests see the real device again.
TEST(DeviceTest, IdentifierIsStableLettersAndDigitsAndCanBeFixed) {
  const std::string id = UniqueIdentifier();
  ASSERT_GE(id.size(), 5u);
  // isalnum is only defined for values an unsigned char can hold, so a negative char must be cast
  // first.
  for (char c : id) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << id;
  EXPECT_EQ(UniqueIdentifier(), id);
  SetUniqueIdentifierOverride("abc12xyz");
  EXPECT_EQ(UniqueIdentifier(), "abc12xyz");
  SetUniqueIdentifierOverride("");
  EXPECT_EQ(UniqueIdentifier(), id);
}

TEST(DeviceTest, LocalesMapToTheLanguageNamesOfTheGame) {
  const struct {
    const char* locale;
    const char* language;
  } cases[] = {{"ru_RU.UTF-8", "Russian"}, {"en_US.UTF-8", "English"}, {"C", "English"}, {"C.UTF-8", "English"},
               {"zh_CN.UTF-8", "Chinese (Simplified)"}, {"zh_TW", "Chinese (Traditional)"},
               {"pt_BR.utf8", "Portuguese"}, {"el_GR", "Greek"}, {"sr_RS@latin", "Serbo-Croatian"},
               {"nb_NO", "Norwegian"}, {"vi_VN", "Vietnamese"}, {"xx_YY", "Unknown"}, {"", "Unknown"}};
  // The locale is streamed so that a failure names its row. The encoding suffix does not affect
  // the result, but the region can: zh_CN and zh_TW give different names.
  for (const auto& c : cases) EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << c.locale;
  SetSystemLanguageOverride("Korean");
  EXPECT_EQ(SystemLanguage(), "Korean");
  SetSystemLanguageOverride("");
}

TEST(DeviceTest, DatesAreValidatedAndCounted) {
  EXPECT_TRUE(IsValidDateTime(2024, 2, 29, 23, 59, 59));
  EXPECT_FALSE(IsValidDateTime(2023, 2, 29, 0, 0, 0));
  EXPECT_FALSE(IsValidDateTime(2023, 13, 1, 0, 0, 0));
  EXPECT_FALSE(IsValidDateTime(2023, 1, 1, 24, 0, 0));
  EXPECT_EQ(WeekdayOf(2026, 12, 23), 3);  // a Wednesday
  // From 23:00 to 01:00 is two hours, 7200 s, although day, month and year all roll over in
  // between.
  EXPECT_EQ(SecondsBetween({2026, 12, 31, 23, 0, 0}, {2027, 1, 1, 1, 0, 0}), 7200);
  SetNowOverride(LocalDateTime{2030, 5, 6, 7, 8, 9, 1});
  EXPECT_EQ(Now().year, 2030);
  SetNowOverride(std::nullopt);
}

}  // namespace
}  // namespace vt::device
