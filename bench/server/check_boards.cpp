// After a load run of mixed.lua: checks that the server holds exactly the posts it was sent.
//   vt_server_bench_check HOST PORT POSTS_FILE
// POSTS_FILE has one line per wrk thread: "tid posts acknowledged". Every post has its own
// score, so a one-point rank band finds it. Posts still on the wire when wrk stopped may or may
// not have been stored; anything else must be there, with its exact row, and the boards must
// list the best of them in order.

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Post {
  int tid;
  int64_t n;
  int64_t score;
  std::string name, country;
};

// Must match mixed.lua.
constexpr const char* kCountries[] = {"US", "VN", "DE", "Null"};
int64_t Score(int tid, int64_t n) { return 100000 + n * 16 + tid; }

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

std::string Read(httplib::Client& client, const std::string& script, const std::string& body) {
  auto reply = client.Post(("/Orbitpine/Quillrun/" + script).c_str(), body, "application/x-www-form-urlencoded");
  if (reply && reply->status == 200) return reply->body;
  std::string failed = "failed: ";
  failed += reply ? std::to_string(reply->status) : "no reply";
  return failed;
}

// "name;best" of every row, in order.
std::vector<std::string> Rows(const std::string& body) {
  std::vector<std::string> rows;
  if (body == "null") return rows;
  for (const std::string& line : Split(body, '\n')) {
    const auto columns = Split(line, ';');
    rows.push_back(columns.size() == 9 ? columns[0] + ";" + columns[3] : "malformed: " + line);
  }
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s HOST PORT POSTS_FILE\n", argv[0]);
    return 2;
  }
  const std::string host = argv[1];
  const int port = std::atoi(argv[2]);
  std::ifstream in(argv[3]);
  std::vector<Post> posts;
  std::map<int, int64_t> sentBy;
  int64_t acknowledged = 0;
  int tid = 0;
  int64_t sent = 0, done = 0;
  while (in >> tid >> sent >> done) {
    sentBy[tid] = sent;
    acknowledged += done;
    for (int64_t n = 0; n < sent; ++n) {
      const std::string id = std::to_string(tid) + "x" + std::to_string(n);
      posts.push_back({tid, n, Score(tid, n), "P" + id, kCountries[n % 4]});
    }
  }
  if (posts.empty()) {
    std::fprintf(stderr, "check: no posts listed in %s\n", argv[3]);
    return 1;
  }

  // Look every post up; several clients at once.
  std::vector<int> stored(posts.size(), 0);  // 1 stored, 0 absent, -1 wrong
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 8; ++w) {
    workers.emplace_back([&] {
      httplib::Client client(host, port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      for (size_t i = next++; i < posts.size(); i = next++) {
        const Post& p = posts[i];
        const std::string body = Read(client, "GetScoreRankFW.php",
                                      "table=useFerrowisp&limit=15&order=Score&minScore=" + std::to_string(p.score) +
                                          "&maxScore=" + std::to_string(p.score + 1));
        if (body == "null") continue;
        const auto columns = Split(body, ';');
        const bool exact = columns.size() == 9 && columns[0] == p.name && columns[1] == "Null" &&
                           columns[2] == std::to_string(p.score) && columns[7] == "0" && columns[8] == p.country;
        stored[i] = exact ? 1 : -1;
        if (!exact) std::fprintf(stderr, "check: post %s stored as %s\n", p.name.c_str(), body.c_str());
      }
    });
  }
  for (auto& worker : workers) worker.join();

  int failures = 0;
  int64_t storedCount = 0;
  // wrk keeps about connections / threads requests in flight per thread when it stops.
  const int64_t inFlight = 64;
  for (size_t i = 0; i < posts.size(); ++i) {
    if (stored[i] < 0) ++failures;
    if (stored[i] > 0) ++storedCount;
    if (stored[i] == 0 && posts[i].n < sentBy[posts[i].tid] - inFlight) {
      std::fprintf(stderr, "check: post %s is missing\n", posts[i].name.c_str());
      ++failures;
    }
  }
  if (storedCount < acknowledged) {
    std::fprintf(stderr, "check: %lld posts stored but %lld acknowledged\n", static_cast<long long>(storedCount),
                 static_cast<long long>(acknowledged));
    ++failures;
  }

  // The boards: the best of what is stored, in order.
  std::vector<const Post*> kept;
  for (size_t i = 0; i < posts.size(); ++i) {
    if (stored[i] > 0) kept.push_back(&posts[i]);
  }
  std::sort(kept.begin(), kept.end(), [](const Post* a, const Post* b) { return a->score > b->score; });
  const auto expected = [&](const std::string& country, int64_t below) {
    std::vector<std::string> rows;
    for (const Post* p : kept) {
      if (rows.size() < 15 && (country.empty() || p->country == country) && p->score < below) {
        rows.push_back(p->name + ";" + std::to_string(p->score));
      }
    }
    return rows;
  };
  httplib::Client client(host, port);
  client.set_tcp_nodelay(true);
  const auto compare = [&](const char* what, const std::vector<std::string>& want, const std::string& body) {
    if (Rows(body) != want) {
      std::fprintf(stderr, "check: the %s board differs from what was posted\n", what);
      ++failures;
    }
  };
  compare("world", expected("", INT64_MAX), Read(client, "GetScoreFW.php", "table=useFerrowisp&limit=15&order=ScoreWeek"));
  for (const char* country : kCountries) {
    compare(country, expected(country, INT64_MAX),
            Read(client, "GetScoreCountryFW.php",
                 std::string("table=useFerrowisp&limit=15&country=") + country + "&order=ScoreWeek"));
  }
  compare("silver band", expected("", 500000),
          Read(client, "GetScoreRankFW.php", "table=useFerrowisp&limit=15&order=Score&minScore=100000&maxScore=500000"));

  std::printf("check: %lld posts sent, %lld acknowledged, %lld stored; %s\n", static_cast<long long>(posts.size()),
              static_cast<long long>(acknowledged), static_cast<long long>(storedCount),
              failures == 0 ? "the boards hold exactly what was posted" : "MISMATCH");
  return failures == 0 ? 0 : 1;
}
