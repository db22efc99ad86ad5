-- wrk script for velvetrack-server: one score post for every four board reads, as the game
-- mixes them (a post at run start, then the boards it shows).
--
-- Every post is a new player with a score no other post has, so that check_boards can find
-- each one again afterwards. At the end the number of posts each wrk thread sent, and how many
-- of them were answered "Done", go to the file named by VT_BENCH_OUT.

local threads = {}
local countries = {"US", "VN", "DE", "Null"}

function setup(thread)
  table.insert(threads, thread)
  thread:set("tid", #threads)
end

function init(args)
  counter = 0
  posts = 0
  done = 0
  wrong = 0
  headers = {["Content-Type"] = "application/x-www-form-urlencoded"}
end

-- Must match check_boards.cpp.
local function score(tid, n) return 100000 + n * 16 + tid end

function request()
  counter = counter + 1
  local kind = counter % 5
  if kind == 0 then
    local n = posts
    posts = posts + 1
    local s = score(tid, n)
    local body = "table=useFerrowisp&idUser=bench" .. tid .. "x" .. n .. "&name=P" .. tid .. "x" .. n ..
        "&avatar=Null&score=" .. s .. "&scoreWeek=" .. s .. "&country=" .. countries[n % 4 + 1] ..
        "&win=0&lose=0&fail=0"
    return wrk.format("POST", "/Orbitpine/Quillrun/PostScoreFW.php", headers, body)
  elseif kind == 1 then
    return wrk.format("POST", "/Orbitpine/Quillrun/GetScoreFW.php", headers,
        "table=useFerrowisp&limit=15&order=ScoreWeek")
  elseif kind == 2 then
    return wrk.format("POST", "/Orbitpine/Quillrun/GetScoreCountryFW.php", headers,
        "table=useFerrowisp&limit=15&country=" .. countries[counter % 4 + 1] .. "&order=ScoreWeek")
  elseif kind == 3 then
    return wrk.format("POST", "/Orbitpine/Quillrun/GetScoreFW.php", headers,
        "table=useFerrowisp&limit=3&order=ScoreWeek")
  else
    return wrk.format("POST", "/Orbitpine/Quillrun/GetScoreRankFW.php", headers,
        "table=useFerrowisp&limit=15&order=Score&minScore=100000&maxScore=500000")
  end
end

function response(status, headers, body)
  if body == "Done" then
    done = done + 1
  elseif status ~= 200 then
    wrong = wrong + 1
  end
end

function done(summary, latency, requests)
  local seconds = summary.duration / 1e6
  local e = summary.errors
  local failed = e.connect + e.read + e.write + e.status + e.timeout
  local sent, acknowledged, refused = 0, 0, 0
  local out = io.open(os.getenv("VT_BENCH_OUT") or "bench-posts.txt", "w")
  for _, thread in ipairs(threads) do
    local tid, p, d = thread:get("tid"), thread:get("posts"), thread:get("done")
    sent = sent + p
    acknowledged = acknowledged + d
    refused = refused + thread:get("wrong")
    out:write(tid, " ", p, " ", d, "\n")
  end
  out:close()
  io.write(string.format("requests/s: %.0f\n", summary.requests / seconds))
  io.write(string.format("p99 latency: %.2f ms (p50 %.2f ms, max %.2f ms)\n",
      latency:percentile(99) / 1000, latency:percentile(50) / 1000, latency.max / 1000))
  io.write(string.format("errors: %d (socket or status), %d replies other than 200\n", failed, refused))
  io.write(string.format("posts: %d sent, %d acknowledged\n", sent, acknowledged))
end
