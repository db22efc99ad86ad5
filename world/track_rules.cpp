/*
 * Checks a track's templates and scene lists, and searches for a way through the chunks the scenes
 * use and the joins between them; the checks return their findings as text. CheckClearPaths drives
 * the search: ChunkShow decides which objects are live for one choice of random obstacles,
 * TrackStretch turns their colliders into parts along the track, and PathSearch runs the runner
 * over those parts frame by frame, trying moves depth first. A stretch needs its parts, its length
 * and then Seal before a search, which meets parts only through the lists Seal builds.
 */
#include "world/track_rules.h"

#include "core/modules.h"
#include "engine/physics/box_collider.h"
#include "world/barrier_controller.h"
#include "world/create_pool_terrains.h"
#include "world/crossroads.h"
#include "world/item_information.h"
#include "world/score_marks.h"
#include "world/terrain_controller.h"
#include "world/terrain_information.h"
#include "world/track_piece.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace vt {

// Gathers the problems of one template instead of stopping at the first. Only a missing
// TerrainInformation ends the check early, because the tests below read it.
std::vector<std::string> CheckTemplateRules(const SceneObject& chunk, const std::string& name) {
  std::vector<std::string> problems;
  const auto* info = chunk.GetComponent<TerrainInformation>();
  if (!info) return {name + ": a template carries a TerrainInformation"};
  if (info->lengthTerrain < kMinChunkLength || info->lengthTerrain > kMaxChunkLength)
    problems.push_back(name + ": lengthTerrain " + std::to_string(info->lengthTerrain) + " is outside " +
                       std::to_string(kMinChunkLength) + " to " + std::to_string(kMaxChunkLength));
  if (info->percentRan < 0 || info->percentRan > 100)
    problems.push_back(name + ": percentRan " + std::to_string(info->percentRan) + " is not a percentage");
  if (!info->containDisplays || !info->containInsteads || !info->coinDisplays || !info->coinInsteads)
    problems.push_back(name + ": needs containDisplays, containInsteads, coinDisplays and coinInsteads");
  std::vector<Crossroads*> sides;
  chunk.GetComponentsInChildren(sides, true);
  // A chunk with no Crossroads below it is a plain one and needs neither pivot nor sides.
  if (!sides.empty()) {
    if (!info->objectRotate) problems.push_back(name + ": a crossroads needs its objectRotate, the pivot that turns");
    bool left = false, right = false;
    for (const Crossroads* side : sides) {
      (side->leftCrossroads ? left : right) = true;
      // Compared by address: a side that names another object fails even if that object has the
      // same code.
      if (side->terrainCrossroads.get() != &chunk)
        problems.push_back(name + ": crossroads side " + side->gameObject()->name() +
                           " must name its chunk in terrainCrossroads");
    }
    if (!left || !right) problems.push_back(name + ": a crossroads turns both ways: it needs a left and a right side");
  }
  return problems;
}

// Builds the map from code to template first, since the scene checks further down look up chunks
// and their alternatives in it.
std::vector<std::string> CheckTrackRules(const CreatePoolTerrains& pool, const TerrainController& terrain) {
  std::vector<std::string> problems;
  std::map<std::string, const TerrainInformation*> templates;
  for (const Ref<SceneObject>& t : pool.listTypeTerrain)
    if (SceneObject* o = t.get())
      if (auto* info = o->GetComponent<TerrainInformation>()) {
        for (std::string& p : CheckTemplateRules(*o, info->codeTerrain)) problems.push_back(std::move(p));
        if (templates.count(info->codeTerrain)) problems.push_back("two templates have the code " + info->codeTerrain);
        // When a code is doubled the later template takes the entry, so the checks below read that
        // one.
        templates[info->codeTerrain] = info;
      }
  const int sceneCount = static_cast<int>(pool.listSceneTerrain.size());
  // Tests one kind of scene list: it must not be empty, its indexes must exist, and its scenes
  // must hold at least minCodes chunks.
  auto checkList = [&](const std::vector<int>& list, const char* kind, std::size_t minCodes) {
    if (list.empty()) problems.push_back(std::string("no ") + kind + " scene");
    for (int s : list) {
      if (s < 0 || s >= sceneCount) {
        problems.push_back(std::string(kind) + " scene " + std::to_string(s) + " does not exist");
        // Leaves before the index is used on listSceneTerrain below.
        continue;
      }
      if (pool.listSceneTerrain[s].listTerrain.size() < minCodes)
        problems.push_back(std::string(kind) + " scene " + std::to_string(s) + " has " +
                           std::to_string(pool.listSceneTerrain[s].listTerrain.size()) + " chunks, needs " +
                           std::to_string(minCodes));
    }
  };
  // With maxShowTerrainFront at 4, for example, a normal or temple scene needs 5 chunks. The bonus
  // road counts from maxShowTerrainBack and needs two more than that.
  checkList(terrain.listIndexScenesNormal, "normal", static_cast<std::size_t>(terrain.maxShowTerrainFront) + 1);
  checkList(terrain.listIndexScenesBonus, "bonus-road", static_cast<std::size_t>(terrain.maxShowTerrainBack) + 2);
  checkList(terrain.listIndexScenesTemple, "temple", static_cast<std::size_t>(terrain.maxShowTerrainFront) + 1);
  if (terrain.listIndexScenesNormal.size() < 2) problems.push_back("fewer than two normal scenes to switch between");
  // The first list that names a scene claims it. A second mention is reported whether it comes
  // from another list or from the same one.
  std::map<int, std::string> kindOf;
  for (const auto& [list, kind] : {std::pair{&terrain.listIndexScenesNormal, "normal"},
                                   {&terrain.listIndexScenesBonus, "bonus-road"},
                                   {&terrain.listIndexScenesTemple, "temple"}})
    for (int s : *list)
      if (auto [it, fresh] = kindOf.emplace(s, kind); !fresh)
        problems.push_back("scene " + std::to_string(s) + " is listed as " + it->second + " and as " + kind);

  for (int s = 0; s < sceneCount; ++s) {
    const auto& codes = pool.listSceneTerrain[s].listTerrain;
    const std::set<std::string> inScene(codes.begin(), codes.end());
    for (const std::string& code : codes) {
      auto it = templates.find(code);
      if (it == templates.end()) {
        problems.push_back("scene " + std::to_string(s) + ": no template has the code " + code);
        continue;
      }
      // An alternative can stand in for its chunk, so it must belong to the same scene and have
      // exactly the same length; otherwise the chunks after it would lie elsewhere.
      for (const std::string& alt : it->second->listTerrainRan) {
        auto a = templates.find(alt);
        // The missing case is tested first, because the length test reads through the iterator.
        if (!inScene.count(alt) || a == templates.end())
          problems.push_back("scene " + std::to_string(s) + ": alternative " + alt + " of " + code +
                             " is not a chunk of the scene");
        else if (a->second->lengthTerrain != it->second->lengthTerrain)
          problems.push_back("scene " + std::to_string(s) + ": alternative " + alt + " of " + code +
                             " has another length");
      }
    }
  }
  // Indexes out of range were reported above and are passed over here; the test for an empty scene
  // guards front().
  for (int s : terrain.listIndexScenesNormal)
    if (s >= 0 && s < sceneCount && !pool.listSceneTerrain[s].listTerrain.empty()) {
      auto it = templates.find(pool.listSceneTerrain[s].listTerrain.front());
      if (it != templates.end() && !it->second->supportMenu)
        problems.push_back("normal scene " + std::to_string(s) + " does not start with a chunk that stands behind the menu");
    }
  return problems;
}

// --- the clear path ---

namespace {
// A rise the runner steps onto without a jump, in world units.
constexpr float kStep = 0.3f;
// Overlaps thinner than this are resting contact, not a hit.
constexpr float kTouch = 0.02f;
// Below the lowest surface of the track (water, at -2.5): the runner has fallen off it.
constexpr float kFellBelow = -4;
// A part met head-on is named before one met while changing lanes when it is at most this
// much nearer along the track.
constexpr float kBlameWindow = 3;
// The steepest ramp the runner runs up: rise per unit along the track.
constexpr float kSlopeClimb = 1.2f;
// Frames between the search's decisions: a move can be made every 50 ms.
constexpr int kDecideEvery = 3;
// A search looks this many frames ahead at most (a world that stands still never ends).
constexpr int kMostFrames = 900;
// Chunks meet at the track's level: a start stands on ground no higher than this, never on a
// train or a deck.
constexpr float kStartHeight = 0.5f;
// Chunks with at most this many obstacles shown at random are proven in every combination;
// with more, all shown, none shown and each one alone turned the other way.
constexpr int kAllVariantsUpTo = 4;
// The score marks raise the speed cap three times.
constexpr float kSpeedMarksRaise = AllScoreMarksRaise();
// Must stay at 2 or more: SampledRunSpeeds divides by one less than this.
constexpr int kSpeedSamples = 6;

/// Each axis of the box lies along an axis of the track: its bounds are the box.
bool AxisAligned(const Mat4& m) {
  // The columns are the box's axes in track space. A quarter turn still passes, as each axis then
  // has one component that counts; an axis of length 10 may stray by up to 0.001 on the other two.
  for (int c = 0; c < 3; ++c) {
    const Vec3 axis{m[c]};
    const float length = glm::length(axis);
    int along = 0;
    for (int r = 0; r < 3; ++r)
      if (std::fabs(axis[r]) > 1e-4f * length) ++along;
    if (along != 1) return false;
  }
  return true;
}

// Climbs from the object to just below the root and puts each parent's name in front, which gives
// a path like "train/deck". The root itself gives an empty path.
std::string PathIn(const SceneObject& o, const SceneObject& root) {
  std::string path;
  for (const SceneObject* n = &o; n && n != &root; n = n->transform().parent())
    path = path.empty() ? n->name() : n->name() + "/" + path;
  return path;
}

// The nearest BarrierController wins, starting with the object itself. The root is not looked at,
// and null means that the collider belongs to no obstacle.
const BarrierController* ObstacleOf(const SceneObject& o, const SceneObject& root) {
  for (const SceneObject* n = &o; n && n != &root; n = n->transform().parent())
    if (const auto* b = n->GetComponent<BarrierController>()) return b;
  return nullptr;
}
}  // namespace

// Turns the live box colliders of a chunk into parts measured along the track. The filter `live`
// decides what counts, not the objects' active state in the scene, so a template can be read
// without being started.
void TrackStretch::Add(const SceneObject& chunk, float centre, const std::string& code,
                       const std::function<bool(const SceneObject&)>& live) {
  std::vector<BoxCollider*> boxes;
  chunk.GetComponentsInChildren(boxes, true);
  // Undoing the chunk's own placement first lets the template stand anywhere in the world. A chunk
  // of length 60 added with centre 30 has its local -30 to 30 at 0 to 60 on the track.
  const Mat4 toTrack = glm::translate(Mat4(1), Vec3(0, 0, centre)) * chunk.transform().worldToLocal();
  for (BoxCollider* box : boxes) {
    const SceneObject& o = *box->gameObject();
    if (!live(o)) continue;
    const Mat4 unitToTrack = toTrack * o.transform().localToWorld() * glm::translate(Mat4(1), box->center()) *
                             glm::scale(Mat4(1), box->size());
    TrackPart part;
    part.min = Vec3(std::numeric_limits<float>::max());
    part.max = Vec3(std::numeric_limits<float>::lowest());
    // The three bits of the corner number pick the signs: corner 5 is binary 101, which gives x
    // +0.5, y -0.5 and z +0.5. The bounds start inverted, so that the first corner sets both of
    // them.
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 c{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
      const Vec3 p = Vec3(unitToTrack * Vec4(c, 1));
      part.min = glm::min(part.min, p);
      part.max = glm::max(part.max, p);
    }
    // For a tilted box the bounds are larger than the box, so the inverse matrix is kept and
    // Column cuts the real shape with it.
    part.sloped = !AxisAligned(unitToTrack);
    if (part.sloped) part.unitFromTrack = glm::inverse(unitToTrack);
    part.role = RoleOf(*box);
    // The same measure TotalLanesNow takes from the ground, so LanesOfWidth can be used on it.
    part.width = std::fabs(o.transform().lossyScale().x);
    // The speed and the near end come from the obstacle and not from the single collider, so all
    // parts of one train start rolling together. An obstacle at 40 with a lengthBarrier of 20 has
    // its near end at 30.
    if (const BarrierController* obstacle = ObstacleOf(o, chunk)) {
      part.speedMove = obstacle->speedMove;
      const Vec3 at = Vec3(toTrack * Vec4(obstacle->transform().position(), 1));
      part.nearEnd = at.z - 0.5f * obstacle->lengthBarrier;
    }
    part.name = code + ": " + PathIn(o, chunk);
    parts.push_back(std::move(part));
  }
}

// Appends shifted copies, which lets a chunk's parts be worked out once and laid at different
// places. The other stretch is left unchanged.
void TrackStretch::Add(const TrackStretch& other, float shift) {
  const Mat4 back = glm::translate(Mat4(1), Vec3(0, 0, -shift));
  for (TrackPart p : other.parts) {
    p.min.z += shift;
    p.max.z += shift;
    p.nearEnd += shift;
    // A track point is first moved back by the shift and then taken through the old inverse: with
    // a shift of 60, a point at 70 is looked up where the part had 10.
    if (p.sloped) p.unitFromTrack = p.unitFromTrack * back;
    parts.push_back(std::move(p));
  }
}

// Sorts the parts into cells along the track so that a search looks only at those near the runner.
// Call it after the last Add; the lists hold indexes into `parts`, and a repeated call builds them
// anew.
void TrackStretch::Seal() {
  rolling.clear();
  cells.clear();
  if (parts.empty()) return;
  float from = parts.front().min.z, to = parts.front().max.z;
  for (const TrackPart& p : parts) {
    from = std::min(from, p.min.z);
    to = std::max(to, p.max.z);
  }
  cellsFrom = from;
  // The extra cell holds the part that ends exactly at the far end, and gives at least one cell
  // when all parts share one z.
  cells.resize(static_cast<std::size_t>((to - from) / kCell) + 1);
  for (std::uint32_t i = 0; i < parts.size(); ++i) {
    const TrackPart& p = parts[i];
    // Triggers never touch the runner; the lane count is read from ground below them.
    if (p.role == PartRole::none) continue;
    // A rolling part changes its place from frame to frame, so it cannot be tied to a cell.
    if (p.speedMove != 0) {
      rolling.push_back(i);
      continue;
    }
    const auto first = static_cast<std::size_t>((p.min.z - from) / kCell);
    // A part is listed in each cell it reaches. If kCell were 10, one lying 12 to 31 past the
    // start would be in cells 1, 2 and 3.
    const auto last = std::min(cells.size() - 1, static_cast<std::size_t>((p.max.z - from) / kCell));
    for (std::size_t c = first; c <= last; ++c) cells[c].push_back(i);
  }
}

// Spreads the samples evenly with both ends included, slowest first: the speed a new run starts
// with and the origin cap after all score marks. A range of 1 to 2 would give 1, 1.2, 1.4, 1.6,
// 1.8 and 2.
std::vector<float> SampledRunSpeeds() {
  const float from = RunState{}.speedGame;
  const float to = TuningValues::maxSpeedOrigin * kSpeedMarksRaise;
  std::vector<float> speeds;
  for (int i = 0; i < kSpeedSamples; ++i)
    speeds.push_back(from + (to - from) * static_cast<float>(i) / static_cast<float>(kSpeedSamples - 1));
  return speeds;
}

namespace {

/// The runner's box over one frame: across, along and the height it spans.
struct Footprint {
  float x0, x1, s0, s1;
};

// A depth-first search over the runner's moves at one game speed. An object serves one Run, since
// the poses seen and the furthest deaths pile up in it. It keeps references to the track and the
// reach, which must outlive it.
class PathSearch {
 public:
  PathSearch(const TrackStretch& track, const RunnerReach& reach, float speedGame, float numEditSpeed)
      : track_(track), reach_(reach), speedGame_(speedGame), worldSpeed_(numEditSpeed * speedGame) {
    // The search ends once the runner has covered the length. At 60 units per second a frame
    // covers one unit, so a stretch of 120 takes 120 frames; the cap is kMostFrames, which is 15
    // seconds.
    const float frames = worldSpeed_ > 0 ? track_.length / (worldSpeed_ * RunnerReach::kFrame) : kMostFrames;
    lastFrame_ = static_cast<int>(std::ceil(std::min(frames, static_cast<float>(kMostFrames))));
    for (const TrackPart& p : track_.parts)
      if (p.speedMove != 0) {
        // Seconds until the runner comes within rangeRunObj of the obstacle's near end, which sets
        // it rolling. A near end at 100 with a range of 40 and a world speed of 30 gives 2
        // seconds.
        float since = (p.nearEnd - Modules.rangeRunObj) / worldSpeed_;
        // Without `authored`, a part already in range starts to roll at frame 0. With it, the
        // negative time stays and the part has rolled some way before the search begins.
        if (!track_.authored) since = std::max(since, 0.0f);
        rollSince_.push_back(since);
      } else {
        // Keeps rollSince_ in step with `parts`, as Offset uses one index for both.
        rollSince_.push_back(0);
      }
  }

  // Tries the starting poses one after another until one gets through. With a start given only
  // that pose is tried, otherwise one in each lane that has ground.
  ClearPath Run(const RunnerPose* start, RunnerMove firstMove, int reactFrames) {
    ClearPath result;
    std::vector<RunnerPose> starts;
    if (start) starts.push_back(*start);
    else starts = GroundStarts();
    for (RunnerPose pose : starts) {
      // A pose that is already in something at frame 0 is dropped, and its death still counts for
      // the blame.
      if (Dead(pose, 0)) continue;
      // The frames before a move can take effect pass without one.
      int from = 0;
      for (; from < reactFrames && !Dead(pose, from); ++from) Advance(pose, from);
      if (Dead(pose, from)) continue;
      // A given first move is forced at the first decision and the search is free after it;
      // without one the search is free at once.
      if (firstMove == RunnerMove::none ? Explore(pose, from, result) : ExploreAfter(pose, firstMove, from, result)) {
        result.clear = true;
        return result;
      }
    }
    // The way that got furthest names what stopped it; one that ran into it head-on tells
    // more than one that swerved into something beside it.
    const Death& blame = deepestAhead_.at >= deepest_.at - kBlameWindow ? deepestAhead_ : deepest_;
    result.blocker = blame.name.empty() ? "no lane to start in" : blame.name;
    // The place is still -1 when no death was recorded, and is lifted to 0 for the message.
    result.at = std::max(blame.at, 0.0f);
    result.lane = blame.lane;
    return result;
  }

 private:
  struct Death {
    // Starts below 0 so that a death at the very start, at 0, still counts as further.
    float at = -1;
    int lane = 0;
    std::string name;
  };

  // How far along the track the runner is at a frame. In this search the runner advances and the
  // fixed parts stay put.
  float S(int frame) const { return worldSpeed_ * RunnerReach::kFrame * static_cast<float>(frame); }
  float Offset(std::size_t i, int frame) const {
    const TrackPart& p = track_.parts[i];
    if (p.speedMove == 0) return 0;
    // Time spent rolling so far, never negative, so the part stands still until its moment comes.
    const float rolled = std::max(0.0f, RunnerReach::kFrame * static_cast<float>(frame) - rollSince_[i]);
    // A speedMove of -0.2 at game speed 1 gives -10 units per second: two seconds after it starts,
    // the part is 20 nearer to the track's start.
    return p.speedMove * speedGame_ * kPieceSpeedScale * rolled;
  }
  Footprint FootOf(const RunnerPose& r, int frame) const {
    const float s = S(frame);
    return {r.x - reach_.width * 0.5f, r.x + reach_.width * 0.5f, s - reach_.depth * 0.5f, s + reach_.depth * 0.5f};
  }

  /// The heights a part fills over the footprint; false when it is not there.
  bool Column(const TrackPart& p, float offset, const Footprint& f, float& bottom, float& top) const {
    // Edges that merely touch do not count as overlap. The offset is added here because the stored
    // bounds of a rolling part are those of its resting place.
    if (p.max.x <= f.x0 || p.min.x >= f.x1 || p.max.z + offset <= f.s0 || p.min.z + offset >= f.s1) return false;
    if (!p.sloped) {
      bottom = p.min.y;
      top = p.max.y;
      return true;
    }
    // A tilted box is probed with nine upright lines, three across by three along the footprint.
    // The result spans the lowest entry to the highest exit among the lines that hit.
    bool any = false;
    bottom = std::numeric_limits<float>::max();
    top = std::numeric_limits<float>::lowest();
    // One unit of track height as a step in the box's own space. Each line starts at height 0, so
    // the values found along it are track heights as they stand.
    const Vec3 up = Vec3(p.unitFromTrack * Vec4(0, 1, 0, 0));
    for (float x : {f.x0, 0.5f * (f.x0 + f.x1), f.x1})
      for (float s : {f.s0, 0.5f * (f.s0 + f.s1), f.s1}) {
        const Vec3 at = Vec3(p.unitFromTrack * Vec4(x, 0, s - offset, 1));
        float lo = std::numeric_limits<float>::lowest(), hi = std::numeric_limits<float>::max();
        bool inside = true;
        for (int a = 0; a < 3 && inside; ++a) {
          // The line runs parallel to this pair of faces: it lies between them for its whole
          // length or not at all.
          if (std::fabs(up[a]) < 1e-6f) {
            inside = std::fabs(at[a]) <= 0.5f;
            continue;
          }
          // Heights at which the line crosses the two faces of this axis. With at = -2 and up =
          // 0.5 they are 3 and 5.
          float t0 = (-0.5f - at[a]) / up[a], t1 = (0.5f - at[a]) / up[a];
          if (t0 > t1) std::swap(t0, t1);
          // The line is inside the box only where it is between all three pairs of faces, so the
          // ranges are narrowed to what they share.
          lo = std::max(lo, t0);
          hi = std::min(hi, t1);
          inside = lo <= hi;
        }
        if (!inside) continue;
        any = true;
        bottom = std::min(bottom, lo);
        top = std::max(top, hi);
      }
    return any;
  }

  /// Calls `visit(part, offset)` for every part that may meet the footprint (some twice).
  template <class Visit>
  void Near(const Footprint& f, int frame, Visit visit) const {
    // Fixed parts come from the cells under the footprint. A part that spans two cells is visited
    // twice, so a visitor must give the same result when it sees a part again.
    const TrackPart* parts = track_.parts.data();
    const auto& cells = track_.cells;
    if (!cells.empty()) {
      const float first = std::floor((f.s0 - track_.cellsFrom) / TrackStretch::kCell);
      const float last = std::floor((f.s1 - track_.cellsFrom) / TrackStretch::kCell);
      const float top = static_cast<float>(cells.size() - 1);
      // Clamped while still a float, because a negative cell number must not be turned into an
      // unsigned index. A footprint past the last cell makes no rounds at all.
      for (float c = std::max(first, 0.0f); c <= std::min(last, top); ++c)
        for (std::uint32_t i : cells[static_cast<std::size_t>(c)]) visit(parts[i], 0.0f);
    }
    // Rolling parts are visited wherever they are; Column turns away those that do not overlap.
    for (std::uint32_t i : track_.rolling) visit(parts[i], Offset(i, frame));
  }

  /// The highest ground or top the runner's feet can rest on, coming from `fromY`.
  float Floor(const Footprint& f, int frame, float fromY) const {
    // This value remains when nothing can be stood on, and callers read it as no floor.
    float floor = std::numeric_limits<float>::lowest();
    Near(f, frame, [&](const TrackPart& p, float offset) {
      if (p.role != PartRole::ground && p.role != PartRole::solid) return;
      float bottom, top;
      if (!Column(p, offset, f, bottom, top)) return;
      // On a slope the reach grows with the distance covered in a frame: at 30 units per second
      // that is 0.5, so the runner may rise 0.6 on top of the 0.3 step. A higher top is no floor,
      // and Dead decides whether it is a hit.
      const float reachUp = kStep + (p.sloped ? kSlopeClimb * worldSpeed_ * RunnerReach::kFrame : 0.0f);
      if (top <= fromY + reachUp) floor = std::max(floor, top);
    });
    return floor;
  }

  // Takes the fixed part with the lowest underside at the middle of the track, so that ground is
  // read and not what stands on it. With nothing there the answer is 3.
  int LanesAt(float s) const {
    const Footprint line{-0.01f, 0.01f, s - 0.01f, s + 0.01f};
    float lowest = std::numeric_limits<float>::max();
    int lanes = 3;
    Near(line, 0, [&](const TrackPart& p, float offset) {
      float bottom, top;
      if (p.speedMove == 0 && Column(p, offset, line, bottom, top) && bottom < lowest) {
        lowest = bottom;
        lanes = LanesOfWidth(p.width);
      }
    });
    return lanes;
  }

  /// Whether the runner at this pose and frame meets something that ends the run; records it.
  bool Dead(const RunnerPose& r, int frame) {
    // The box is halved in height during a roll while the feet stay where they are, which lets the
    // runner pass under what would stop an upright one.
    const Footprint f = FootOf(r, frame);
    const float y = r.y();
    const float height = r.roll > 0 ? reach_.rollHeight : reach_.height;
    const TrackPart* hit = nullptr;
    Near(f, frame, [&](const TrackPart& p, float offset) {
      // The first part found to be fatal is kept and the rest are passed over. Parts that slow the
      // runner count only if the stretch asks for it.
      if (hit || p.role == PartRole::none || (p.role == PartRole::slows && !track_.slowsBlock)) return;
      float bottom, top;
      if (!Column(p, offset, f, bottom, top)) return;
      if (p.role == PartRole::ground) {
        // Ground is stood on up to a step above the feet.
        if (bottom < y + height - kTouch && top > y + kStep) hit = &p;
        return;
      }
      // With the feet at 0 and a height of 2.47, a bar whose underside is at 1.5 is hit upright
      // but cleared in a roll, when the body reaches only 1.235. A footRoom of 0.1 asks that the
      // top of a part lie 0.08 below the feet.
      if (bottom >= y + height - kTouch || top <= y + kTouch - reach_.footRoom) return;
      // Landed on top: a barrier or a train is stood on, never what ends the run at a touch.
      if (p.role == PartRole::solid && top <= y + kTouch) return;
      hit = &p;
    });
    // Missing ground ends a run only through depth, so a jump or a short fall with nothing below
    // is still alive.
    if (!hit && y >= kFellBelow) return false;
    // A death is recorded only if it lies further along than the last one kept. One without a lane
    // change under way can also go into deepestAhead_, which Run prefers when the two are close.
    const float at = S(frame);
    for (Death* d : {&deepest_, r.heading == 0 ? &deepestAhead_ : nullptr})
      if (d && at > d->at) {
        d->at = at;
        // The lane nearest to where the runner is, not the one being changed to: x = 3 with lanes
        // 5 wide gives lane 1.
        d->lane = static_cast<int>(std::lround(r.x / reach_.laneWidth));
        d->name = hit ? hit->name : "no ground: the runner falls off the track";
      }
    return true;
  }

  // One standing pose for each lane at the start of the stretch that has a floor low enough. Poses
  // that touch an obstacle are still included, as Run tests them.
  std::vector<RunnerPose> GroundStarts() const {
    std::vector<RunnerPose> starts;
    const LaneRange lanes = LanesOf(LanesAt(0));
    for (int lane = lanes.min; lane <= lanes.max; ++lane) {
      RunnerPose r;
      r.lane = lane;
      r.x = static_cast<float>(lane) * reach_.laneWidth;
      const float floor = Floor(FootOf(r, 0), 0, kStartHeight);
      if (floor == std::numeric_limits<float>::lowest()) continue;
      r.base = floor;
      starts.push_back(r);
    }
    return starts;
  }

  /// Makes a move; false when the runner cannot make it now.
  bool Make(RunnerPose& r, RunnerMove move, int frame) const {
    using Phase = JumpArc::Phase;
    switch (move) {
      case RunnerMove::none: return true;
      case RunnerMove::left:
      case RunnerMove::right: {
        // A lane change must reach its lane before the next can begin, in either direction.
        if (r.heading != 0) return false;
        const int to = r.lane + (move == RunnerMove::left ? -1 : 1);
        // The limits come from the ground below the runner at this frame, so a lane that has ended
        // can no longer be entered.
        const LaneRange lanes = LanesOf(LanesAt(S(frame)));
        if (to < lanes.min || to > lanes.max) return false;
        // The target lane is set at once and Advance moves x there over the next frames. The
        // change also ends a roll.
        r.lane = to;
        r.heading = move == RunnerMove::left ? -1 : 1;
        r.roll = 0;
        // Once cleared, this lets Advance push the runner down if the lane change ends in a fall.
        r.jumped = false;
        // A lane change stops the body: a fall starts again from rest.
        if (r.arc.phase == Phase::fall) r.arc.fallSpeed = 0;
        return true;
      }
      case RunnerMove::jump:
        // Jumps start only from the ground, but are allowed during a lane change and cut a roll
        // short.
        if (r.arc.phase != Phase::ground) return false;
        r.roll = 0;
        StartJump(r.arc);
        r.jumped = true;
        return true;
      case RunnerMove::roll:
        // No second roll while one is running. In the air it needs rollsInAir.
        if (r.roll > 0 || (!track_.rollsInAir && r.arc.phase != Phase::ground)) return false;
        r.roll = reach_.rollSeconds;
        // A roll in the air ends the rise or the hang at once: at game speed 1 with a push scale
        // of 2 the runner falls at 50 units per second.
        if (r.arc.phase != Phase::ground) {
          r.arc.phase = Phase::fall;
          r.arc.fallSpeed = reach_.Push(RunnerReach::kRollPush, speedGame_);
        }
        return true;
    }
    return false;
  }

  /// One frame of the runner's moves and the ground under it, as the runner steps them.
  void Advance(RunnerPose& r, int frame) const {
    using Phase = JumpArc::Phase;
    const float dt = RunnerReach::kFrame;
    // The height before the frame's movement; landing and stepping off an edge are both judged
    // from here.
    const float fromY = r.y();
    // Taken before StepJump. In the frame where the hang turns into a fall the runner has not
    // dropped yet, so landing is not tested until the next one.
    const bool rising = r.arc.phase == Phase::rise || r.arc.phase == Phase::hang;
    if (r.heading != 0) {
      const float target = static_cast<float>(r.lane) * reach_.laneWidth;
      // With lanes 5 wide and a speed of 33, a frame moves 0.55. After nine frames x is 4.95, and
      // the tenth would pass the lane and is set to exactly 5.
      r.x += reach_.laneSpeed * dt * static_cast<float>(r.heading);
      // The sink of a lane change, 0.25 per frame, comes on top of the fall that StepJump adds.
      if (r.arc.phase == Phase::fall) r.arc.height -= RunnerReach::kSinkInLaneChange * dt;
      if ((target - r.x) * static_cast<float>(r.heading) <= 0) {
        r.x = target;
        r.heading = 0;
        // The push is given only to a runner who is falling, is not rolling and has not jumped
        // since the lane change began.
        if (!r.jumped && r.roll == 0 && r.arc.phase == Phase::fall)
          r.arc.fallSpeed = reach_.Push(RunnerReach::kReleasePush, speedGame_);
      }
    }
    StepJump(reach_, r.arc, speedGame_);
    if (r.roll > 0) {
      r.roll = std::max(0.0f, r.roll - dt);
      // A roll that runs out in the air sets the fall speed to the weaker release push.
      if (r.roll == 0 && r.arc.phase == Phase::fall) r.arc.fallSpeed = reach_.Push(RunnerReach::kReleasePush, speedGame_);
    }
    // The pose now belongs to the end of the frame, so the parts are looked up where they will be
    // at frame + 1.
    const Footprint f = FootOf(r, frame + 1);
    if (r.arc.phase == Phase::ground) {
      const float floor = Floor(f, frame + 1, fromY);
      // No floor at all reads as a very low one and also ends here. Smaller drops are followed
      // without a fall.
      if (floor < fromY - kStep) {
        // Off an edge: the runner is pushed down and falls.
        r.arc = {.phase = Phase::fall, .fallSpeed = reach_.Push(RunnerReach::kReleasePush, speedGame_)};
      } else {
        // Carries the runner up and down ramps and small steps while staying on the ground.
        r.base = floor;
      }
    } else if (r.arc.phase == Phase::fall && !rising) {
      // Because the floor is looked for from the height before the drop, a fast fall cannot pass
      // through a thin top within a single frame.
      const float floor = Floor(f, frame + 1, fromY);
      if (r.y() <= floor) {
        r.base = floor;
        // Back to the ground phase with all counters at their defaults; the base now holds the
        // floor's height.
        r.arc = {};
      }
    }
  }

  // Rounds a pose and hashes it with its frame, so that nearly equal poses are searched once. In
  // steps of a quarter unit, x = 1.0 and 1.1 are the same and 1.2 is not. A pose taken for another
  // can lose a way but cannot invent one, as a way found has been run frame by frame.
  std::uint64_t Key(const RunnerPose& r, int frame) const {
    std::uint64_t h = static_cast<std::uint64_t>(frame);
    auto mix = [&h](long v) { h = (h ^ static_cast<std::uint64_t>(v)) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull; };
    mix(r.lane);
    mix(r.heading);
    mix(std::lround(r.x * 4));
    mix(std::lround(r.y() * 8));
    mix(static_cast<long>(r.arc.phase));
    mix(std::lround(r.arc.riseSlow * 100));
    mix(std::lround(r.arc.hang * 60));
    mix(std::lround(r.arc.fallSpeed * 2));
    mix(std::lround(r.roll * 60));
    mix(r.jumped);
    return h;
  }

  // Searches on from a decision point and succeeds once the last frame is reached alive.
  bool Explore(const RunnerPose& pose, int frame, ClearPath& result) {
    if (frame >= lastFrame_) return true;
    // A pose seen before has already failed or is still being searched, since a success ends the
    // whole search.
    if (!seen_.insert(Key(pose, frame)).second) return false;
    // Carrying on without a move is tried first, so a move shows up in the result only where the
    // search had to turn to it.
    for (RunnerMove move : {RunnerMove::none, RunnerMove::jump, RunnerMove::roll, RunnerMove::left, RunnerMove::right})
      if (ExploreAfter(pose, move, frame, result)) return true;
    return false;
  }

  /// Makes `move` at `frame`, runs to the next decision and searches on from there.
  bool ExploreAfter(const RunnerPose& pose, RunnerMove move, int frame, ClearPath& result) {
    // Works on a copy, because the other moves are tried from the same pose afterwards.
    RunnerPose next = pose;
    if (!Make(next, move, frame)) return false;
    int f = frame;
    for (; f < frame + kDecideEvery; ++f) {
      Advance(next, f);
      // Tested after each frame and not only at decisions, so that a thin part is not stepped over
      // in between.
      if (Dead(next, f + 1)) return false;
    }
    if (!Explore(next, f, result)) return false;
    // Filled in while the recursion returns, so the last move is written first. For moves at
    // frames 12 and 30, frame 30 is stored as the first and then shifted to secondFrame when 12
    // takes its place.
    if (move != RunnerMove::none) {
      result.secondFrame = result.first != RunnerMove::none ? result.firstFrame : -1;
      result.first = move;
      result.firstFrame = frame;
    }
    return true;
  }

  const TrackStretch& track_;
  const RunnerReach& reach_;
  const float speedGame_;
  const float worldSpeed_;
  int lastFrame_ = 0;
  std::vector<float> rollSince_;
  std::unordered_set<std::uint64_t> seen_;
  Death deepest_, deepestAhead_;
};

}  // namespace

// Each call searches afresh. The stretch must be sealed and have its length set.
ClearPath FindClearPath(const TrackStretch& stretch, const RunnerReach& reach, float speedGame, float numEditSpeed,
                        const RunnerPose* start, RunnerMove firstMove, int reactFrames) {
  return PathSearch(stretch, reach, speedGame, numEditSpeed).Run(start, firstMove, reactFrames);
}

namespace {

/// Which objects of a chunk are live after its reset (TerrainInformation::Restart), for one
/// choice of the obstacles that show at random: bit i of a mask shows choice i.
class ChunkShow {
 public:
  // Only obstacles that may or may not show become choices. Their order here fixes which mask bit
  // belongs to which obstacle.
  explicit ChunkShow(const SceneObject& chunk) : chunk_(chunk) {
    std::vector<BarrierController*> obstacles;
    chunk.GetComponentsInChildren(obstacles, true);
    for (const BarrierController* b : obstacles)
      if (b->percentShow > 0 && b->percentShow < 100) choices_.push_back(b);
  }

  std::vector<std::uint64_t> Masks() const {
    // At most 63 choices get a bit, which keeps the shift below valid for a 64-bit number. For 3
    // choices `all` is 7.
    const std::size_t k = std::min<std::size_t>(choices_.size(), 63);
    const std::uint64_t all = (std::uint64_t{1} << k) - 1;
    std::vector<std::uint64_t> masks;
    if (k <= static_cast<std::size_t>(kAllVariantsUpTo)) {
      // Counts down from all shown to none, 16 masks for 4 choices. Zero is tested inside the loop
      // because an unsigned counter never falls below it.
      for (std::uint64_t m = all;; --m) {
        masks.push_back(m);
        if (m == 0) break;
      }
      return masks;
    }
    // For 5 choices this makes 12 masks instead of 32. The mask with all shown comes first here as
    // well, and masksNear relies on that.
    masks = {all, 0};
    for (std::size_t i = 0; i < k; ++i) {
      masks.push_back(all & ~(std::uint64_t{1} << i));
      masks.push_back(std::uint64_t{1} << i);
    }
    return masks;
  }

  /// The choices (as mask bits) of obstacles that roll, or that stand with a part within
  /// (from, to) along the chunk's z.
  std::uint64_t Within(float from, float to) const {
    std::uint64_t bits = 0;
    const Mat4 toChunk = chunk_.transform().worldToLocal();
    for (std::size_t i = 0; i < choices_.size() && i < 63; ++i) {
      const BarrierController& b = *choices_[i];
      // Measured in the chunk's own space, where 0 is its middle.
      const float z = Vec3(toChunk * Vec4(b.transform().position(), 1)).z;
      const float half = 0.5f * b.lengthBarrier;
      // A rolling obstacle counts wherever it stands, since it may have moved into the range by
      // the time the runner is there. Others count if their length overlaps it: one at 25 with
      // length 10 covers 20 to 30.
      if (b.speedMove != 0 || (z + half > from && z - half < to)) bits |= std::uint64_t{1} << i;
    }
    return bits;
  }

  /// The obstacles a mask hides, for a message; empty when it hides none.
  std::string Hidden(std::uint64_t mask) const {
    // Names only obstacles that show at random; those that never show are the same under each
    // mask.
    std::string names;
    for (std::size_t i = 0; i < choices_.size(); ++i)
      if (!Shows(*choices_[i], mask)) names += (names.empty() ? "" : ", ") + PathIn(*choices_[i]->gameObject(), chunk_);
    return names;
  }

  // Works out the state after a reset without touching the scene, and returns a test for single
  // objects. The test reads this object's own map, so it holds only until the next call of Live
  // and while this object exists.
  std::function<bool(const SceneObject&)> Live(std::uint64_t mask) {
    live_.clear();
    mask_ = mask;
    const auto* info = chunk_.GetComponent<TerrainInformation>();
    // Without the chunk's information nothing is known to be swapped, so all colliders count.
    if (!info) return [](const SceneObject&) { return true; };
    auto each = [](const Ref<SceneObject>& parent, auto&& f) {
      if (SceneObject* p = parent.get())
        for (SceneObject* c : p->transform().children()) f(*c);
    };
    each(info->containInsteads, [&](SceneObject& o) { live_[&o] = false; });
    each(info->coinInsteads, [&](SceneObject& row) {
      for (SceneObject* c : row.transform().children()) live_[c] = false;
    });
    each(info->containDisplays, [&](SceneObject& o) {
      // Marked live before Start, which takes the mark back if the mask hides the obstacle.
      live_[&o] = true;
      Start(o, 0);
    });
    for (const Ref<SceneObject>& ref : info->listObjectChilds)
      if (SceneObject* o = ref.get()) {
        if (o->GetComponent<BarrierController>() || o->GetComponent<ItemInformation>()) {
          live_[o] = true;
          Start(*o, 0);
        } else {
          // An entry that is neither obstacle nor collectible is a group, and its direct children
          // are started in its place.
          for (SceneObject* c : o->transform().children()) {
            live_[c] = true;
            Start(*c, 0);
          }
        }
      }
    return [this](const SceneObject& o) {
      // One hidden object on the way up to the chunk is enough to hide what is below it. Objects
      // without an entry in the map go by their own active flag.
      for (const SceneObject* n = &o; n && n != &chunk_; n = n->transform().parent()) {
        auto it = live_.find(n);
        if (!(it != live_.end() ? it->second : n->activeSelf())) return false;
      }
      return true;
    };
  }

 private:
  // Obstacles start what they show with them or in their place; deeper than this is a loop.
  static constexpr int kDeepestStart = 8;

  // Chances of 100 and above or 0 and below are fixed and ignore the mask. Choices beyond the 63
  // bits count as shown, and testing that first keeps the shift in range.
  bool Shows(const BarrierController& b, std::uint64_t mask) const {
    if (b.percentShow >= 100) return true;
    if (b.percentShow <= 0) return false;
    const auto it = std::find(choices_.begin(), choices_.end(), &b);
    const std::size_t i = static_cast<std::size_t>(it - choices_.begin());
    return i >= 63 || (mask >> i) & 1;
  }

  // Follows what an obstacle brings with it: objectMore when it shows, objectOther when it does
  // not.
  void Start(SceneObject& o, int depth) {
    const auto* b = o.GetComponent<BarrierController>();
    if (!b || depth > kDeepestStart) return;
    if (Shows(*b, mask_)) {
      StartAll(b->objectMore, depth);
    } else {
      StartAll(b->objectOther, depth);
      // Set after the replacements have been started, so the obstacle stays hidden even if their
      // lists lead back to it.
      live_[&o] = false;
    }
  }

  // Takes the same three cases as StartChunkObjects: an obstacle is followed further, a
  // collectible only marked, and a group has its direct children marked.
  void StartAll(const std::vector<Ref<SceneObject>>& list, int depth) {
    for (const Ref<SceneObject>& ref : list)
      if (SceneObject* o = ref.get()) {
        live_[o] = true;
        if (o->GetComponent<BarrierController>()) Start(*o, depth + 1);
        else if (!o->GetComponent<ItemInformation>())
          for (SceneObject* c : o->transform().children()) live_[c] = true;
      }
  }

  const SceneObject& chunk_;
  std::vector<const BarrierController*> choices_;
  std::unordered_map<const SceneObject*, bool> live_;
  std::uint64_t mask_ = 0;
};

// A template with its random choices and a cache of parts, as the same variant is needed alone and
// again in joins.
struct ChunkOnTrack {
  const SceneObject* chunk = nullptr;
  std::string code;
  float length = 0;
  std::unique_ptr<ChunkShow> show;
  std::vector<std::uint64_t> masks;
  /// The parts shown by each mask, the chunk's start at s = 0.
  std::map<std::uint64_t, TrackStretch> shown;

  // Builds the parts of a mask on first use. Map entries stay in place when others are added, so a
  // reference returned earlier remains good. The centre at half the length puts the chunk's start
  // at 0.
  const TrackStretch& Shown(std::uint64_t mask) {
    auto [it, fresh] = shown.try_emplace(mask);
    if (fresh) it->second.Add(*chunk, 0.5f * length, code, show->Live(mask));
    return it->second;
  }
};

// A game speed of 1.5 with a numEditSpeed of 20 reads "1.50 (30 units/s)".
std::string SpeedText(float speedGame, float numEditSpeed) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f (%.0f units/s)", speedGame, speedGame * numEditSpeed);
  return buf;
}

// Turns a distance along the line into a place within one chunk. With chunks A and B of length 60
// each, 75 becomes 15.0 into B; a distance past the end is given to the last chunk.
std::string Where(const ClearPath& path, const std::vector<ChunkOnTrack*>& chunks) {
  float from = 0;
  for (const ChunkOnTrack* c : chunks) {
    if (path.at < from + c->length || c == chunks.back()) {
      char buf[96];
      std::snprintf(buf, sizeof buf, " (lane %d, %.1f into %s)", path.lane, path.at - from, c->code.c_str());
      return buf;
    }
    from += c->length;
  }
  return "";
}

}  // namespace

// Collects the chunks and joins that the scenes use, then proves single chunks in all their masks
// and after that the joins. Codes without a template are passed over here, since CheckTrackRules
// reports them.
std::vector<std::string> CheckClearPaths(const CreatePoolTerrains& pool, const TerrainController& terrain,
                                         const RunnerReach& reach) {
  std::map<std::string, ChunkOnTrack> chunks;
  for (const Ref<SceneObject>& t : pool.listTypeTerrain)
    if (const SceneObject* o = t.get())
      if (const auto* info = o->GetComponent<TerrainInformation>(); info && !chunks.count(info->codeTerrain)) {
        ChunkOnTrack& c = chunks[info->codeTerrain];
        c.chunk = o;
        c.code = info->codeTerrain;
        c.length = info->lengthTerrain;
        c.show = std::make_unique<ChunkShow>(*o);
        c.masks = c.show->Masks();
      }
  // All chunks that can stand where a code is listed: its own first, then the alternatives that
  // have a template. An unknown code gives an empty list and so adds no joins.
  auto sideOf = [&](const std::string& code) {
    std::vector<ChunkOnTrack*> side;
    auto it = chunks.find(code);
    if (it == chunks.end()) return side;
    side.push_back(&it->second);
    for (const std::string& alt : it->second.chunk->GetComponent<TerrainInformation>()->listTerrainRan)
      if (auto a = chunks.find(alt); a != chunks.end() && a->first != code) side.push_back(&a->second);
    return side;
  };
  // Chunks that meet on the track: neighbours in a scene (normal scenes wrap around), either
  // of them replaced by one of its alternatives.
  std::set<std::pair<std::string, std::string>> joins;
  std::set<std::string> used;
  const std::set<int> normal(terrain.listIndexScenesNormal.begin(), terrain.listIndexScenesNormal.end());
  for (int s = 0; s < static_cast<int>(pool.listSceneTerrain.size()); ++s) {
    const auto& codes = pool.listSceneTerrain[static_cast<std::size_t>(s)].listTerrain;
    for (std::size_t i = 0; i < codes.size(); ++i) {
      for (ChunkOnTrack* a : sideOf(codes[i])) used.insert(a->code);
      const bool last = i + 1 == codes.size();
      // Scenes other than normal ones do not wrap around. A normal scene A, B, C gives the joins
      // A-B, B-C and C-A; a bonus scene gives only the first two.
      if (last && !normal.count(s)) continue;
      for (ChunkOnTrack* a : sideOf(codes[i]))
        for (ChunkOnTrack* b : sideOf(codes[last ? 0 : i + 1])) joins.insert({a->code, b->code});
    }
  }

  // Sampled once, so that all chunks and joins are tested at the same speeds.
  const std::vector<float> speeds = SampledRunSpeeds();
  const float numEditSpeed = terrain.numEditSpeed;
  std::vector<std::string> problems;
  // Runs the search over chunks laid one after another, one mask each, at every speed.
  // Where two chunks meet, the obstacles within this much of the join are shown every way;
  // those farther in stay shown (each chunk alone is proven every way).
  constexpr float kNearJoin = 30;
  // Keeps a mask's choice for the obstacles in `bits` and takes the others from the first mask,
  // where all are shown. With three choices and only bit 0 near the join, the eight masks shrink
  // to 7 and 6.
  auto masksNear = [](const ChunkOnTrack& c, std::uint64_t bits) {
    std::vector<std::uint64_t> masks;
    for (std::uint64_t m : c.masks)
      if (std::uint64_t near = (m & bits) | (c.masks.front() & ~bits);
          std::find(masks.begin(), masks.end(), near) == masks.end())
        masks.push_back(near);
    return masks;
  };
  // Proves one line of chunks at all sampled speeds and reports at most one problem for it, which
  // lists the speeds that failed.
  auto prove = [&](const std::vector<ChunkOnTrack*>& line, const std::vector<std::uint64_t>& masks,
                   const std::string& subject) {
    TrackStretch stretch;
    float from = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      // The cached parts begin at 0, so the shift is simply the sum of the lengths before them.
      stretch.Add(line[i]->Shown(masks[i]), from);
      from += line[i]->length;
    }
    // Set before the search, which takes its last frame from it.
    stretch.length = from;
    stretch.Seal();
    std::string failed, first;
    for (float speed : speeds) {
      const ClearPath path = FindClearPath(stretch, reach, speed, numEditSpeed);
      if (path.clear) continue;
      // Speeds rise from sample to sample, so the blocker named is the one at the slowest speed
      // that failed.
      if (first.empty()) first = path.blocker + Where(path, line);
      failed += (failed.empty() ? "" : ", ") + SpeedText(speed, numEditSpeed);
    }
    if (failed.empty()) return true;
    std::string hidden;
    for (std::size_t i = 0; i < line.size(); ++i)
      if (std::string h = line[i]->show->Hidden(masks[i]); !h.empty())
        hidden += (hidden.empty() ? " with " : "; ") + line[i]->code + " hiding " + h;
    problems.push_back(subject + hidden + ": no clear path at speed " + failed + "; the furthest way ends at " + first);
    return false;
  };

  // Chunks that fail alone are left out of the joins, where the same obstacle would be reported
  // again for each neighbour.
  std::set<std::string> unfair;
  for (const std::string& code : used) {
    ChunkOnTrack* c = &chunks.at(code);
    // Does not stop at a failure, so each mask that fails gets its own message.
    for (std::uint64_t mask : c->masks)
      if (!prove({c}, {mask}, "chunk " + code)) unfair.insert(code);
  }
  for (const auto& [codeA, codeB] : joins) {
    if (unfair.count(codeA) || unfair.count(codeB)) continue;
    ChunkOnTrack* a = &chunks.at(codeA);
    ChunkOnTrack* b = &chunks.at(codeB);
    // The last 30 units of the first chunk and the first 30 of the second, in each chunk's own
    // space: for a length of 120, 30 to 60 and -60 to -30.
    const std::vector<std::uint64_t> tails = masksNear(*a, a->show->Within(0.5f * a->length - kNearJoin, 0.5f * a->length));
    const std::vector<std::uint64_t> heads = masksNear(*b, b->show->Within(-0.5f * b->length, -0.5f * b->length + kNearJoin));
    // Every variant of each side once, paired in turn.
    const std::size_t pairs = std::max(tails.size(), heads.size());
    // The shorter list is repeated to match the longer: 4 tails and 2 heads give the pairs 0-0,
    // 1-1, 2-0 and 3-1, not all 8 combinations. The first failure ends the join, so it is reported
    // once.
    for (std::size_t i = 0; i < pairs; ++i)
      if (!prove({a, b}, {tails[i % tails.size()], heads[i % heads.size()]}, "join " + a->code + " -> " + b->code))
        break;
  }
  return problems;
}

}  // namespace vt
