// The player's country: the language guess, the location lookup against a local geocoding
// server, and flags.

#include "core/modules.h"
#include "core/save_load_data.h"
#include "engine/device/device.h"
#include "engine/device/location.h"
#include "engine/net/http.h"
#include "engine/scene/engine.h"
#include "online/geocoding_reply.h"
#include "online/get_country_player.h"
#include "tests/core/core_fixture.h"

#include <httplib.h>

#include <cmath>
#include <thread>

namespace vt::test {
namespace {

// Built so that a wrong choice shows. A locality with its own short name comes first, the first
// result then holds two countries, FR and DE, and the second result holds IT. The FR component
// also has two type elements.
const char* kCountryReply = R"(<?xml version="1.0" encoding="UTF-8"?>
<GeocodeResponse><status>OK</status>
 <result><type>street_address</type>
  <address_component><long_name>Lyon</long_name><short_name>Lyon</short_name><type>locality</type></address_component>
  <address_component><long_name>France</long_name><short_name>FR</short_name><type>country</type><type>political</type></address_component>
  <address_component><long_name>Germany</long_name><short_name>DE</short_name><type>country</type></address_component>
 </result>
 <result><address_component><short_name>IT</short_name><type>country</type></address_component></result>
</GeocodeResponse>)";

TEST(GeocodingReplyTest, TheFirstCountryComponentOfTheFirstResultWins) {
  EXPECT_EQ(CountryFromGeocodingReply(kCountryReply), "FR");
  const struct {
    const char* name;
    const char* xml;
  } none[] = {
      {"no country", "<r><status>OK</status><result><address_component><short_name>Lyon</short_name><type>locality</type>"
                     "</address_component></result></r>"},
      {"error status", "<r><status>ZERO_RESULTS</status><result></result></r>"},
      {"empty status", "<r><status/><result/></r>"},
      {"no result", "<r><status>OK</status></r>"},
      {"malformed", "<r><status>OK</status><result><address_component><short_name>FR"},
      {"empty short name", "<r><status>OK</status><result><address_component><short_name/><type>country</type>"
                           "</address_component></result></r>"},
      {"not a code", "<r><status>OK</status><result><address_component><short_name>F;R</short_name><type>country</type>"
                     "</address_component></result></r>"},
      {"empty", ""},
  };
  // The cases share one outcome, no value, whether the reply is cut off, reports another status or
  // gives a short name that isn't a plain code such as F;R.
  for (const auto& c : none) EXPECT_EQ(CountryFromGeocodingReply(c.xml), std::nullopt) << c.name;
}

// Stands in for the device's location service. Tests set the public fields to choose how it
// behaves and read started and stopped to see what the component did with it.
class FakeLocation : public device::LocationService {
 public:
  bool enabled = true;
  device::LocationStatus state = device::LocationStatus::running;
  int startsToRun = 0;  // polls of status() before an initializing service runs
  bool isEnabledByUser() const override { return enabled; }
  void Start() override { started = true; }
  void Stop() override { stopped = true; }
  device::LocationStatus status() const override {
    // The counter moves only while the state is initializing. From a fresh counter, startsToRun =
    // 3 gives three polls that say initializing and a fourth that says running. With startsToRun
    // at 0 the last condition fails, so the service stays initializing for good. The state field
    // itself is not changed.
    if (state == device::LocationStatus::initializing && polls++ >= startsToRun && startsToRun > 0)
      return device::LocationStatus::running;
    return state;
  }
  // The same coordinates must turn up in the query that the lookup test compares.
  device::LocationData lastData() const override { return {45.764f, 4.8357f}; }
  bool started = false, stopped = false;
  // Mutable because status() is const but has to count its calls.
  mutable int polls = 0;
};

class CountryTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Modules.LoadDataSave();
    server.set_keep_alive_max_count(1);
    server.Get("/maps/api/geocode/xml", [this](const httplib::Request& req, httplib::Response& res) {
      // The target holds the path together with the query string, so a test can compare the whole
      // link. It stays empty as long as no request has arrived, which is how the tests prove that
      // none was made.
      lastQuery = req.target;
      // reply is read when the request comes in, so a test can change it between two runs.
      res.set_content(reply, "text/xml");
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    // The fixture keeps its own pointer, so tests can still change the fake after it has been
    // installed.
    location = std::make_shared<FakeLocation>();
    device::SetLocationService(location);
  }
  void TearDown() override {
    // The service is set outside the fixture, so it is taken out again here, or the fake would
    // stay installed for later tests.
    device::SetLocationService(nullptr);
    server.stop();
    thread.join();
    CoreTest::TearDown();
  }
  /// Runs a GetCountryPlayer until its lookup is over.
  GetCountryPlayer* Run() {
    auto* c = engine.CreateObject("Country")->AddComponent<GetCountryPlayer>();
    // Set before the first tick, so that the lookup goes to the local server.
    c->geocodeHost = "http://127.0.0.1:" + std::to_string(port);
    engine.AddSystem(&Http::Instance());
    // 2000 ticks of a sixtieth make about 33 seconds of game time, which bounds a lookup that
    // doesn't end. The sleep gives the server thread real time to answer.
    for (int i = 0; i < 2000 && !c->lookupFinished; ++i) {
      engine.Tick(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Undoes the AddSystem above, so that the next Run in the same test can add Http again.
    engine.RemoveSystem(&Http::Instance());
    EXPECT_TRUE(c->lookupFinished);
    return c;
  }
  std::string Stored() { return SaveLoadData::LoadData("CodeCountry", true); }

  Engine engine;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::string reply = kCountryReply;
  std::string lastQuery;
  std::shared_ptr<FakeLocation> location;
};

TEST_F(CountryTest, TheLanguageGuessFillsAnEmptyCodeWithTheTablesOwnCodes) {
  location->enabled = false;
  const struct {
    const char* language;
    const char* code;
  } cases[] = {{"English", "US"}, {"Greek", "JR"}, {"Czech", "HK"}, {"Klingon", "Null"}};
  for (const auto& c : cases) {
    // The guess only fills an empty code. Without this, the code stored by the case before could
    // be kept and the new language would not be tried.
    SaveLoadData::DeleteVar("CodeCountry");
    device::SetSystemLanguageOverride(c.language);
    Run();
    EXPECT_EQ(Stored(), c.code) << c.language;
  }
  // "Null" is guessed again at the next start; a real code is kept.
  device::SetSystemLanguageOverride("Russian");
  Run();
  EXPECT_EQ(Stored(), "RU");
  // RU was stored by the run before, so German must not replace it.
  device::SetSystemLanguageOverride("German");
  Run();
  EXPECT_EQ(Stored(), "RU");
  EXPECT_FALSE(location->started) << "location disabled: no lookup";
}

TEST_F(CountryTest, ALocationLookupReplacesTheGuessWithTheReportedCountry) {
  // Starts from a stored code on purpose: the lookup overwrites it, while the language guess would
  // leave it alone.
  SaveLoadData::SaveData("CodeCountry", "RU", true);
  Run();
  EXPECT_EQ(Stored(), "FR");
  EXPECT_TRUE(location->stopped);
  EXPECT_EQ(lastQuery, "/maps/api/geocode/xml?latlng=45.764,4.8357&sensor=true");

  // Replies that name no country change nothing.
  for (const char* bad : {"<r><status>REQUEST_DENIED</status></r>", "<r><status>OK</status><result/></r>", "<<<"}) {
    // FR is still stored from the first run, so a bad reply that cleared the code or fell back to
    // a guess would show.
    reply = bad;
    Run();
    EXPECT_EQ(Stored(), "FR") << bad;
  }
}

TEST(GeocodeLinkTest, CoordinatesAreFixedDecimalsWithAPoint) {
  // Created without an engine: building the link needs only the host and the two coordinates.
  GetCountryPlayer country;
  country.geocodeHost = "http://geo";
  // Whole numbers keep one decimal, negative zero loses its sign, and small values are written out
  // without an exponent, as 1e-7 shows.
  const struct {
    float value;
    const char* text;
  } cases[] = {{0.0001f, "0.0001"}, {-0.0001f, "-0.0001"}, {0.0f, "0.0"},  {-0.0f, "0.0"}, {-90.0f, "-90.0"},
               // The float nearest 179.99999 is 179.9999847: its shortest form is 179.99998.
               {179.99999f, "179.99998"}, {45.764f, "45.764"}, {1e-7f, "0.0000001"}};
  for (const auto& c : cases)
    EXPECT_EQ(country.GeocodeLink(c.value, c.value), std::string("http://geo/maps/api/geocode/xml?latlng=") + c.text +
                                                          "," + c.text + "&sensor=true")
        << c.text;
  // A coordinate that is not a number becomes 0.0, while the other one is kept as it is.
  EXPECT_EQ(country.GeocodeLink(std::nanf(""), 2.5f), "http://geo/maps/api/geocode/xml?latlng=0.0,2.5&sensor=true");
}

TEST_F(CountryTest, AServiceThatNeverStartsOrFailsMakesNoRequest) {
  location->state = device::LocationStatus::initializing;
  GetCountryPlayer* c = Run();
  // The component counts maximumWait down while the service is initializing. Reaching zero ends
  // the lookup, which is why Run returns here at all.
  EXPECT_EQ(c->maximumWait, 0) << "it waited 20 times";
  EXPECT_TRUE(lastQuery.empty());
  location->state = device::LocationStatus::failed;
  Run();
  // lastQuery is not cleared between the runs, so this also covers the first one.
  EXPECT_TRUE(lastQuery.empty());
  // A service that comes up within the wait is used.
  location->state = device::LocationStatus::initializing;
  location->startsToRun = 3;
  Run();
  EXPECT_FALSE(lastQuery.empty());
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

TEST(IconFlagTest, TheFirstMatchingFlagOrTheWorld) {
  // Modules is shared by the tests, so it is reset before use and again at the end, which keeps
  // these sprites out of other tests.
  ResetModulesToDefaults();
  // Gives the reference the same name as its sprite, so the checks can tell by name which flag was
  // returned.
  auto sprite = [](const char* name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    return AssetRef<Sprite>(s, name);
  };
  Modules.iconWorld = sprite("world");
  EXPECT_EQ(Modules.GetIconFlag("FR").name(), "world") << "before the list is published";
  // FR is listed twice on purpose: the search must stop at fr1 and not go on to fr2.
  Modules.listSpriteFlags = {{"FR", sprite("fr1")}, {"DE", sprite("de")}, {"FR", sprite("fr2")}};
  EXPECT_EQ(Modules.GetIconFlag("FR").name(), "fr1");
  EXPECT_EQ(Modules.GetIconFlag("fr").name(), "world") << "codes compare exactly";
  EXPECT_EQ(Modules.GetIconFlag("Null").name(), "world");
  ResetModulesToDefaults();
}

}  // namespace
}  // namespace vt::test
