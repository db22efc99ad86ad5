// Flag pictures: the data covers every code the game can meet, malformed entries are reported
// by code, and the drawn pictures show what the flags show.

#include "online/flag_pictures.h"

#include "engine/base/strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace vt::test {
namespace {

// ISO 3166-1 alpha-2, the 249 codes in current use.
constexpr const char* kIsoCodes =
    "AD AE AF AG AI AL AM AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM BN BO BQ BR BS BT BV BW BY "
    "BZ CA CC CD CF CG CH CI CK CL CM CN CO CR CU CV CW CX CY CZ DE DJ DK DM DO DZ EC EE EG EH ER ES ET FI FJ FK "
    "FM FO FR GA GB GD GE GF GG GH GI GL GM GN GP GQ GR GS GT GU GW GY HK HM HN HR HT HU ID IE IL IM IN IO IQ IR "
    "IS IT JE JM JO JP KE KG KH KI KM KN KP KR KW KY KZ LA LB LC LI LK LR LS LT LU LV LY MA MC MD ME MF MG MH MK "
    "ML MM MN MO MP MQ MR MS MT MU MV MW MX MY MZ NA NC NE NF NG NI NL NO NP NR NU NZ OM PA PE PF PG PH PK PL PM "
    "PN PR PS PT PW PY QA RE RO RS RU RW SA SB SC SD SE SG SH SI SJ SK SL SM SN SO SR SS ST SV SX SY SZ TC TD TF "
    "TG TH TJ TK TL TM TN TO TR TT TV TW TZ UA UG UM US UY UZ VA VC VE VG VI VN VU WF WS YE YT ZA ZM ZW";
// The codes of the device-language table, odd ones included.
constexpr const char* kLanguageCodes =
    "ZA SA US BY BJ ES CN HK DK BE EE FU FI FR DE JR IL HU IS ID IT JP KR LV LT NO PL PT RO RU SP SK SI SE TH TR "
    "UA VN";

// The adjacent literals above join into one string, so each piece but the last ends with a space.
// Without it two codes would fuse, such as BYBZ, and the count of 249 would fail.
std::vector<std::string> Codes(const char* list) { return Split(list, ' '); }

constexpr int kWidth = 64, kHeight = 42;

// One channel of an RGBA8 word.
int Channel(std::uint32_t rgba, int i) { return static_cast<int>((rgba >> (8 * i)) & 255); }

::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t rgb, int tolerance = 10) {
  const std::uint32_t expected = PackRgba((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
  for (int i = 0; i < 4; ++i) {
    if (std::abs(Channel(actual, i) - Channel(expected, i)) > tolerance) {
      char text[64];
      std::snprintf(text, sizeof text, "#%02X%02X%02X alpha %d", Channel(actual, 0), Channel(actual, 1),
                    Channel(actual, 2), Channel(actual, 3));
      return ::testing::AssertionFailure() << "pixel is " << text;
    }
  }
  return ::testing::AssertionSuccess();
}

// Coordinates are relative to the flag's own cell, with y growing downwards from its top row.
// Adding the origin of the sprite's rect allows flags to share a texture. Nothing bounds x and y
// here, so callers stay within kWidth and kHeight.
std::uint32_t PixelOf(const ListSpriteFlags& flag, int x, int y) {
  const Sprite& s = *flag.icon;
  return s.texture->Pixel(static_cast<int>(s.rect.x) + x, static_cast<int>(s.rect.y) + y);
}

// The book and its sprites are built once for the suite and read through Flag and PixelOf.
// Building also registers the sprites in Assets under their names, so a test that builds again
// changes what a later lookup finds.
class FlagPicturesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    book_ = new FlagBook(LoadFlagBook());
    flags_ = new std::vector<ListSpriteFlags>(MakeFlagSprites(*book_, kWidth, kHeight));
  }
  static void TearDownTestSuite() {
    delete flags_;
    delete book_;
  }
  // A missing flag or one without a picture is reported with ADD_FAILURE, since GoogleTest's fatal
  // macros return no value and would not compile in a function that returns one.
  static const ListSpriteFlags& Flag(const std::string& code) {
    auto it = std::find_if(flags_->begin(), flags_->end(), [&](const ListSpriteFlags& f) { return f.code == code; });
    if (it == flags_->end() || !it->icon) {
      ADD_FAILURE() << "no flag for " << code;
      static const ListSpriteFlags none;
      return none;
    }
    return *it;
  }
  static FlagBook* book_;
  static std::vector<ListSpriteFlags>* flags_;
};
FlagBook* FlagPicturesTest::book_ = nullptr;
std::vector<ListSpriteFlags>* FlagPicturesTest::flags_ = nullptr;

TEST_F(FlagPicturesTest, TheDataCoversEveryIsoAndLanguageCodeAndTheWorld) {
  ASSERT_EQ(Codes(kIsoCodes).size(), 249u);
  std::vector<std::string> required = Codes(kIsoCodes);
  // Most of these repeat ISO codes, so required holds 249 + 38 = 287 entries for 252 distinct
  // codes; JR, FU and SP are the three additions.
  for (const std::string& code : Codes(kLanguageCodes)) required.push_back(code);
  const std::vector<std::string> problems = CheckFlagBook(*book_, required);
  EXPECT_TRUE(problems.empty()) << Join(problems, "\n");

  // Every flag of the data, and nothing else, is in the list; the world picture is not a country.
  EXPECT_EQ(flags_->size(), book_->flags.size() - 1);
  EXPECT_TRUE(std::is_sorted(flags_->begin(), flags_->end(),
                             [](const ListSpriteFlags& a, const ListSpriteFlags& b) { return a.code < b.code; }));
  for (const std::string& code : required) {
    const ListSpriteFlags& flag = Flag(code);
    // The name belongs to the reference, while the sprite behind it can be shared: JR is called
    // flag/JR though its picture is that of GR. The next check compares pointers, so Assets has to
    // hold that very sprite, not an equal copy.
    EXPECT_EQ(flag.icon.name(), "flag/" + code);
    EXPECT_EQ(Assets<Sprite>::Find("flag/" + code), flag.icon.shared()) << code;
  }
}

TEST_F(FlagPicturesTest, NonIsoLanguageCodesShowTheirLanguagesCountry) {
  EXPECT_EQ(Flag("JR").icon.shared(), Flag("GR").icon.shared());
  EXPECT_EQ(Flag("FU").icon.shared(), Flag("FO").icon.shared());
  EXPECT_EQ(Flag("SP").icon.shared(), Flag("RS").icon.shared());
  // Codes that are real ISO codes keep their own country.
  EXPECT_NE(Flag("HK").icon.shared(), Flag("CZ").icon.shared());
  EXPECT_NE(Flag("BJ").icon.shared(), Flag("BG").icon.shared());
}

TEST_F(FlagPicturesTest, FlagsWithPlainLayoutsShowThem) {
  constexpr std::uint32_t kFranceBlue = 0x0055A4, kFranceRed = 0xEF4135, kWhite = 0xFFFFFF;
  const ListSpriteFlags& france = Flag("FR");
  EXPECT_TRUE(Near(PixelOf(france, 10, 21), kFranceBlue));
  EXPECT_TRUE(Near(PixelOf(france, 32, 21), kWhite));
  EXPECT_TRUE(Near(PixelOf(france, 54, 21), kFranceRed));
  EXPECT_TRUE(Near(PixelOf(france, 10, 5), kFranceBlue)) << "the bands run the full height";

  const ListSpriteFlags& japan = Flag("JP");
  // The disc is 3/5 of 42 = 25.2 high, a radius of 12.6 round (32, 21). It spans y from 8.4 to
  // 33.6 and x from 19.4 to 44.6, so y = 12 is inside while y = 37, x = 10 and x = 54 are outside.
  EXPECT_TRUE(Near(PixelOf(japan, 32, 21), 0xBC002D));
  EXPECT_TRUE(Near(PixelOf(japan, 32, 12), 0xBC002D));
  EXPECT_TRUE(Near(PixelOf(japan, 32, 37), kWhite)) << "the disc is 3/5 of the height";
  EXPECT_TRUE(Near(PixelOf(japan, 10, 21), kWhite));
  EXPECT_TRUE(Near(PixelOf(japan, 54, 21), kWhite));

  // 5:3 fills 64x38 of the 64x42 cell, centred: two clear rows above and below.
  const ListSpriteFlags& germany = Flag("DE");
  // The 38 rows start at y = 2 and give bands of about 12.7 rows, so 8, 21 and 34 are near their
  // middles.
  EXPECT_TRUE(Near(PixelOf(germany, 32, 8), 0x000000));
  EXPECT_TRUE(Near(PixelOf(germany, 32, 21), 0xDD0000));
  EXPECT_TRUE(Near(PixelOf(germany, 32, 34), 0xFFCE00));
  EXPECT_EQ(Channel(PixelOf(germany, 32, 0), 3), 0) << "the cell outside a wider flag stays transparent";

  // The cross of Sweden sits towards the hoist: its upright is at 3/8 of the length.
  const ListSpriteFlags& sweden = Flag("SE");
  constexpr std::uint32_t kBlue = 0x006AA7, kYellow = 0xFECC02;
  // 3/8 of 64 is 24, so x = 24 is yellow above and below the crossbar, and y = 21 is yellow on
  // both sides of the upright. The blue samples lie in three of the four fields.
  EXPECT_TRUE(Near(PixelOf(sweden, 24, 8), kYellow));
  EXPECT_TRUE(Near(PixelOf(sweden, 24, 34), kYellow));
  EXPECT_TRUE(Near(PixelOf(sweden, 50, 21), kYellow));
  EXPECT_TRUE(Near(PixelOf(sweden, 8, 21), kYellow));
  EXPECT_TRUE(Near(PixelOf(sweden, 32, 8), kBlue)) << "a centred cross would be here";
  EXPECT_TRUE(Near(PixelOf(sweden, 10, 8), kBlue));
  EXPECT_TRUE(Near(PixelOf(sweden, 45, 32), kBlue));
}

TEST_F(FlagPicturesTest, EdgesAreRoundedAndDarkenedSoThatFlagsReadOnAnyBackground) {
  const ListSpriteFlags& japan = Flag("JP");
  EXPECT_EQ(Channel(PixelOf(japan, 0, 0), 3), 0) << "the corner is cut round";
  // This is the middle of the top row, far from the round corners. Plain white has a red channel
  // of 255, so an opaque pixel under 200 shows a rim that was darkened, not faded out.
  const std::uint32_t edge = PixelOf(japan, 32, 0);
  EXPECT_EQ(Channel(edge, 3), 255);
  EXPECT_LT(Channel(edge, 0), 200) << "white meets any background through a darker rim";
  // Nepal is not a rectangle: the cell beside its pennants stays clear.
  EXPECT_EQ(Channel(PixelOf(Flag("NP"), 47, 3), 3), 0);
  EXPECT_EQ(Channel(PixelOf(Flag("NP"), 20, 21), 3), 255);
}

TEST_F(FlagPicturesTest, TheWorldPictureDiffersFromEveryFlag) {
  const AssetRef<Sprite> world = MakeWorldSprite(*book_, kWidth, kHeight);
  ASSERT_TRUE(world);
  EXPECT_EQ(Assets<Sprite>::Find("flag/WORLD"), world.shared());
  // The globe is read without the rect offset that PixelOf adds, so this relies on the world
  // sprite starting at (0, 0) of its texture.
  const Texture& globe = *world->texture;
  for (const ListSpriteFlags& flag : *flags_) {
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const std::uint32_t a = globe.Pixel(x, y), b = PixelOf(flag, x, y);
        for (int i = 0; i < 4; ++i) {
          // A pixel counts once, however many channels differ, because the loop stops at the
          // first. A gap of up to 48 is ignored, so slight shading differences do not add up.
          if (std::abs(Channel(a, i) - Channel(b, i)) > 48) {
            ++differing;
            break;
          }
        }
      }
    }
    // 64 * 42 / 5 is 537 in integer division, so at least 538 of the 2688 pixels must differ.
    EXPECT_GT(differing, kWidth * kHeight / 5) << flag.code;
  }
}

TEST_F(FlagPicturesTest, TwoBuildsGiveTheSamePixels) {
  const std::vector<ListSpriteFlags> again = MakeFlagSprites(*book_, kWidth, kHeight);
  ASSERT_EQ(again.size(), flags_->size());
  for (std::size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].code, (*flags_)[i].code);
    EXPECT_EQ(again[i].icon->rect, (*flags_)[i].icon->rect);
  }
  EXPECT_TRUE(again.front().icon->texture->pixels() == flags_->front().icon->texture->pixels());
  // The later build replaced the registered sprites; put the suite's back.
  MakeFlagSprites(*book_, kWidth, kHeight);
}

TEST(FlagDataTest, AMalformedEntryIsLeftOutWithAnErrorNamingItsCode) {
  // This sound entry goes in front of each malformed one. It makes the second FR a duplicate and
  // gives JR an existing flag to point to, so that case fails for its extra aspect and not for its
  // target.
  const std::string france =
      R"({"code": "FR", "aspect": "3:2", "shapes": [{"type": "vbands", "colors": ["#0055A4", "#FFFFFF", "#EF4135"]}]})";
  // code is what the error must name: the entry's own code, or its position when there is no code
  // to read. words is only a fragment to look for in the message.
  struct Case {
    const char* entry;
    const char* code;
    const char* words;
  };
  // Each entry breaks one rule, because the loop expects exactly one error. For instance #00924 is
  // a digit short, the star's center has one coordinate, and two weights go with one colour.
  // Positions in messages count from 1, as in shape 1 and entry 2.
  const Case cases[] = {
      {R"({"code": "IT", "aspect": "3:2", "shapes": [{"type": "fill", "color": "#00924"}]})", "IT", "colour"},
      {R"({"code": "IT", "aspect": "3:2", "shapes": [{"type": "fill", "colour": "#009246"}]})", "IT",
       "unknown field \"colour\""},
      {R"({"code": "IT", "aspect": "3:2", "shapes": [{"type": "stripes"}]})", "IT", "unknown shape type"},
      {R"({"code": "IT", "aspect": "3:2", "shapes": [{"type": "star", "color": "#FFFFFF", "center": [0.5], "r": 0.2}]})",
       "IT", "shape 1"},
      {R"({"code": "IT", "aspect": "3:2", "shapes": [{"type": "hbands", "colors": ["#FFFFFF"], "weights": [1, 2]}]})",
       "IT", "weights"},
      {R"({"code": "IT", "aspect": "3:2", "shapes": [{"type": "polygon", "color": "#FFFFFF", "points": [[0, 0], [1, 1]]}]})",
       "IT", "3 points"},
      {R"({"code": "IT", "aspect": "3:2", "shapes": [{"type": "circle", "color": "#FFFFFF", "center": [0.5, 0.5], "r": 1e9}]})",
       "IT", "\"r\""},
      {R"({"code": "IT", "aspect": "3-2", "shapes": [{"type": "fill", "color": "#009246"}]})", "IT", "aspect"},
      {R"({"code": "IT", "shapes": [{"type": "fill", "color": "#009246"}]})", "IT", "\"aspect\" is missing"},
      {R"({"code": "IT", "aspect": "3:2", "shapes": []})", "IT", "shapes"},
      {R"({"code": "it", "aspect": "3:2", "shapes": [{"type": "fill", "color": "#009246"}]})", "it",
       "two capital letters"},
      {R"({"code": "FR", "aspect": "3:2", "shapes": [{"type": "fill", "color": "#009246"}]})", "FR", "already defined"},
      {R"({"code": "JR", "as": "XX"})", "JR", "\"as\""},
      {R"({"code": "JR", "as": "FR", "aspect": "3:2"})", "JR", "\"as\""},
      {R"("IT")", "entry 2", "object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const FlagBook book = ParseFlagBook({{"test.json", "[" + france + ", " + c.entry + "]"}});
    ASSERT_EQ(book.errors.size(), 1u) << Join(book.errors, "\n");
    EXPECT_NE(book.errors[0].find(std::string("test.json: ") + c.code + ": "), std::string::npos) << book.errors[0];
    EXPECT_NE(book.errors[0].find(c.words), std::string::npos) << book.errors[0];
    ASSERT_EQ(book.flags.size(), 1u) << "only the sound entry is kept";
    EXPECT_EQ(book.flags[0].code, "FR");
  }
}

TEST(FlagDataTest, UnreadableDataGivesNoFlagsAndAPlainGlobe) {
  // The first text is incomplete JSON; the second is valid JSON but an object where a list of
  // entries is expected. Each gives one error, in the order passed in, so a failure in one file
  // does not stop the next from being read.
  const FlagBook broken = ParseFlagBook({{"a.json", "[{"}, {"b.json", R"({"code": "FR"})"}});
  ASSERT_EQ(broken.errors.size(), 2u);
  EXPECT_NE(broken.errors[0].find("a.json"), std::string::npos);
  EXPECT_NE(broken.errors[1].find("b.json"), std::string::npos);

  const FlagBook missing = LoadFlagBook("no/such/folder");
  EXPECT_FALSE(missing.errors.empty());
  EXPECT_FALSE(CheckFlagBook(missing, {"FR"}).empty());
  EXPECT_TRUE(MakeFlagSprites(missing).empty());
  const AssetRef<Sprite> world = MakeWorldSprite(missing, 48, 32);
  ASSERT_TRUE(world);
  EXPECT_EQ(Channel(world->texture->Pixel(24, 16), 3), 255) << "the fallback globe is drawn";
  EXPECT_EQ(world->rect, (Rect{0, 0, 48, 32}));
}

}  // namespace
}  // namespace vt::test
