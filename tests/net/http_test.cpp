// Requests against a real server on 127.0.0.1: replies, form fields, errors, pictures and the
// versioned cache.

#include "engine/net/download_cache.h"
#include "engine/net/http.h"

#include <gtest/gtest.h>
#include <httplib.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <atomic>
#include <filesystem>
#include <thread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vt {
namespace {

// The chunked reply: pieces with no Content-Length, so only the bytes seen tell its size.
constexpr std::size_t kChunkBytes = 400;
// Five pieces of 400 bytes make 2000 in all, the exact size that the limit test below is built
// around.
constexpr std::size_t kChunks = 5;

// A port on 127.0.0.1 that was free a moment ago and has no listener.
int ClosedPort() {
  // The port in addr is left at zero, so bind lets the system pick a free one and getsockname
  // reads back which. The socket is closed without a listen call, so a later connection there
  // finds nobody.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// Gives each test its own server on a free port, run by its own thread. The routes are registered
// before that thread starts, and the tests drive the client from the main thread.
class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One request per connection, so that stopping the server never waits on an idle client.
    server.set_keep_alive_max_count(1);
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("Done", "text/plain"); });
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body, "text/plain");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // Longer than the one-second total time-out used below, yet well within the ten seconds that
      // Wait allows by default.
      std::this_thread::sleep_for(std::chrono::milliseconds(2500));
      res.set_content("late", "text/plain");
    });
    server.Get("/avatar.png", [](const httplib::Request&, httplib::Response& res) {
      unsigned char px[4 * 4 * 4];
      for (int i = 0; i < 16; ++i) {
        px[i * 4] = 200;
        px[i * 4 + 1] = 40;
        px[i * 4 + 2] = 10;
        px[i * 4 + 3] = 255;
      }
      int len = 0;
      // The stride is 16 bytes, four pixels of four channels. The returned buffer belongs to the
      // caller; the string copies it, so it can be freed straight afterwards.
      unsigned char* png = stbi_write_png_to_mem(px, 16, 4, 4, 4, &len);
      res.set_content(std::string(reinterpret_cast<char*>(png), static_cast<std::size_t>(len)), "image/png");
      STBIW_FREE(png);
    });
    server.Get("/package", [this](const httplib::Request&, httplib::Response& res) {
      ++packageHits;
      res.set_content(std::string(100000, 'p'), "application/octet-stream");
    });
    server.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
        // offset is the number of bytes already sent. The provider is called again until it
        // reports done: at offsets 0, 400, 800, 1200 and 1600 it writes a piece, and at 2000 it
        // ends the reply.
        if (offset >= kChunks * kChunkBytes) {
          sink.done();
          return true;
        }
        const std::string piece(kChunkBytes, 'c');
        return sink.write(piece.data(), piece.size());
      });
    });
    server.Get("/agent", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("User-Agent"), "text/plain");
    });
    // Counts the requests in progress at once: each holds its connection for a moment.
    server.Get("/busy", [this](const httplib::Request&, httplib::Response& res) {
      // Raises the recorded peak without a lock. A failed exchange reloads peak with the current
      // value, so the loop ends either by storing now or by finding that another handler has
      // stored at least as much. With now 2 and peak 1 it stores 2; with now 1 and peak 2 it
      // stores nothing.
      const int now = ++busyNow;
      int peak = busyPeak.load();
      while (now > peak && !busyPeak.compare_exchange_weak(peak, now)) {
      }
      // Long enough for requests started together to overlap; without the pause they could finish
      // one after another and the peak would tell nothing.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      --busyNow;
      res.set_content("ok", "text/plain");
    });
    // Binding comes before the thread starts, so the port is known when base is put together.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    base = "http://127.0.0.1:" + std::to_string(port);
  }
  void TearDown() override {
    // stop makes listen_after_bind return, and only then can join finish. The join is also
    // required before the members go, because destroying a thread that is still joinable
    // terminates the program.
    server.stop();
    thread.join();
  }
  // Returns the request it was given, so that a call can be chained straight into a check. A
  // time-out is recorded as a test failure but does not stop the test.
  std::shared_ptr<HttpRequest> Wait(std::shared_ptr<HttpRequest> r, double seconds = 10) {
    EXPECT_TRUE(Http::Instance().WaitFor(*r, seconds));
    return r;
  }

  httplib::Server server;
  std::thread thread;
  int port = 0;
  int packageHits = 0;
  // Atomic because the server may run several handlers at once on different threads.
  std::atomic<int> busyNow = 0;
  std::atomic<int> busyPeak = 0;
  std::string base;
};

TEST_F(HttpTest, GetAndFormPostCarryTheirTextInOrder) {
  auto r = Wait(HttpRequest::Get(base + "/hello"));
  EXPECT_EQ(r->error(), "");
  EXPECT_EQ(r->text(), "Done");
  EXPECT_EQ(r->statusCode(), 200);
  EXPECT_FLOAT_EQ(r->progress(), 1);

  // The echo route returns the raw body, so this checks the encoding itself: ë becomes its two
  // UTF-8 bytes %C3%AB, a space becomes a plus sign and the ampersand in the value becomes %26, so
  // that it can't be taken for a field separator.
  auto p = Wait(HttpRequest::PostForm(base + "/echo", {{"table", "useFerrowisp"}, {"name", "Zoë & co"}, {"score", "12"}}));
  EXPECT_EQ(p->text(), "table=useFerrowisp&name=Zo%C3%AB+%26+co&score=12");
}

TEST_F(HttpTest, FailuresCompleteWithAnErrorAndNeverBlock) {
  auto missing = Wait(HttpRequest::Get(base + "/missing"));
  // A reply with an error status counts as a failure, even though the exchange itself went
  // through.
  EXPECT_EQ(missing->error(), "HTTP 404");

  // Nobody listens on this port: a connection error, reported as done.
  const int closed = ClosedPort();
  auto refused = Wait(HttpRequest::Get("http://127.0.0.1:" + std::to_string(closed) + "/x"));
  EXPECT_FALSE(refused->error().empty());

  // The server answers after 2.5 seconds and the request may take 1, so it must end with an error
  // before the reply arrives. The 5 seconds are only how long the test itself waits.
  auto slow = Wait(HttpRequest::Get(base + "/slow", {.connectTimeout = 5, .totalTimeout = 1}), 5);
  EXPECT_FALSE(slow->error().empty()) << "the time-out is hard";

  auto bad = Wait(HttpRequest::Get("ftp://127.0.0.1/file"));
  EXPECT_FALSE(bad->error().empty()) << "only http and https";

  // A request started and polled once is not done: nothing waits inside a frame.
  auto pending = HttpRequest::Get(base + "/slow");
  Http::Instance().Poll();
  EXPECT_FALSE(pending->IsDone());
  // Abort completes the request on the spot: the checks below run without another Poll.
  pending->Abort();
  EXPECT_TRUE(pending->IsDone());
  EXPECT_EQ(pending->error(), "aborted");
}

TEST_F(HttpTest, RepliesOverTheLimitFailWhetherTheirSizeIsAnnouncedOrNot) {
  struct Case {
    const char* path;
    std::size_t limit;
    const char* error;
  };
  // /chunked sends 2000 bytes without a Content-Length; /package announces its 100000.
  const Case cases[] = {
      {"/chunked", kChunks * kChunkBytes - 1, "reply too large"},
      {"/chunked", kChunks * kChunkBytes, ""},
      {"/package", 99999, "reply too large"},
      {"/package", 100000, ""},
  };
  // The limit is inclusive. The chunked reply fails at 1999 and passes at 2000, and the package
  // fails at 99999 and passes at 100000.
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.path) + " within " + std::to_string(k.limit));
    auto r = Wait(HttpRequest::Get(base + k.path, {.maxReplyBytes = k.limit}));
    EXPECT_EQ(r->error(), k.error);
    // The passing cases set the limit to the exact size of the reply, so the limit doubles as the
    // expected length.
    EXPECT_EQ(r->text().size(), *k.error ? 0 : k.limit) << "a failed reply is not kept in part";
  }
}

TEST_F(HttpTest, TheClientSendsItsUserAgentAndCapsTheConnectionsToAHost) {
  // Http is a single shared instance, so changed settings would carry over into later tests. The
  // destructor puts the defaults back however the test is left.
  struct Restore {
    ~Restore() { Http::Instance().Configure({}); }
  } restore;
  EXPECT_EQ(Wait(HttpRequest::Get(base + "/agent"))->text(), "vt-engine/1");
  Http::Instance().Configure({.userAgent = "probe/2", .maxHostConnections = 2});
  EXPECT_EQ(Wait(HttpRequest::Get(base + "/agent"))->text(), "probe/2");

  std::vector<std::shared_ptr<HttpRequest>> batch;
  // The three are started before the first wait, so that they compete for the two connections.
  for (int i = 0; i < 3; ++i) batch.push_back(HttpRequest::Get(base + "/busy"));
  for (auto& r : batch) EXPECT_EQ(Wait(r)->error(), "");
  EXPECT_LE(busyPeak.load(), 2) << "the third waited for a free connection";
}

TEST_F(HttpTest, PicturesAreDecodedAndTextIsNot) {
  auto pic = Wait(HttpRequest::Get(base + "/avatar.png"));
  auto tex = pic->texture();
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 4);
  // The low byte of a pixel is red, which the route sets to 200. The 16 pixels are alike, so this
  // check does not depend on which row comes first.
  EXPECT_EQ(tex->Pixel(1, 1) & 0xFF, 200u);
  EXPECT_EQ(Wait(HttpRequest::Get(base + "/hello"))->texture(), nullptr);
}

TEST_F(HttpTest, TheCacheDownloadsEachVersionOnceAndKeepsOnlyTheNewest) {
  // The process id keeps test runs that go on at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("vt-cache-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  DownloadCache cache(dir);
  auto first = cache.Fetch(base + "/package", "terrainsdata", 3);
  // The download moves on only while Http is polled. A thousand rounds of 5 ms give it at least
  // five seconds.
  for (int i = 0; i < 1000 && !first->IsDone(); ++i) {
    Http::Instance().Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(first->IsDone());
  EXPECT_EQ(first->error(), "");
  EXPECT_EQ(std::filesystem::file_size(first->path()), 100000u);
  // No Poll comes between this call and the check, so the result must be complete on return; the
  // hit count then shows that no second request reached the server.
  auto again = cache.Fetch(base + "/package", "terrainsdata", 3);
  EXPECT_TRUE(again->IsDone()) << "a cached version is there at once";
  EXPECT_EQ(packageHits, 1);

  // Storing version 4 drops version 3 of the same name.
  ASSERT_TRUE(cache.Store("terrainsdata", 4, "newer"));
  EXPECT_FALSE(cache.Cached("terrainsdata", 3));
  EXPECT_TRUE(cache.Cached("terrainsdata", 4));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vt
