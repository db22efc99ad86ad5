/*
 * Turns icon descriptions in JSON into sprites on the interface atlas. ParseIconBook checks each
 * entry through ReadShape and keeps the good ones as lists of shapes; DrawIcon measures every
 * pixel's distance to those shapes and derives the body, outline and shadow from it.
 * RegisterIconSprites ties this to sprite loading: the first "icon/" name asked for reads and
 * checks the whole book, and an icon is drawn when its own name is requested. Faulty data costs
 * only the icon concerned and is reported as text.
 */
#include "ui/interface_icons.h"

#include "engine/base/log.h"
#include "engine/render/texture.h"
#include "engine/scene/asset.h"
#include "engine/scene/json_reader.h"
#include "engine/text/atlas_packer.h"
#include "ui/interface_look.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace vt {

namespace {

using Json = nlohmann::json;

// The one style: the outline's width and the shadow's drop and softness, in icon sides.
constexpr float kOutlineWidth = 0.05f;
constexpr float kShadowDrop = 0.035f;
constexpr float kShadowSoftness = 0.03f;
constexpr Color kShadow{0, 0, 0, 0.35f};
// Bounds the work of drawing, since PolygonDistance walks every edge for each pixel near the
// shape.
constexpr int kMaxPoints = 64;
constexpr int kMaxStarPoints = 24;
constexpr float kPi = 3.14159265f;

// Reads one shape's fields, keeping the first fault.
struct ShapeReader {
  explicit ShapeReader(const Json& s) : shape(s) {}
  const Json& shape;
  std::string error;
  // Every key asked for through Get is added, present or not, so ReadShape can reject whatever is
  // left over. "type" is listed from the start because it is read without Get.
  std::set<std::string> used{"type"};

  // Returns false so that a check can record its fault and leave in one statement.
  bool Fail(const std::string& message) {
    if (error.empty()) error = message;
    return false;
  }
  const Json* Get(const char* key, bool required) {
    used.insert(key);
    auto it = shape.find(key);
    if (it == shape.end()) {
      if (required) Fail(std::string("\"") + key + "\" is missing");
      return nullptr;
    }
    return &*it;
  }
  // Both bounds are allowed. A bad value records a fault and yields the fallback, so reading goes
  // on with a usable number while the shape is still refused at the end.
  float Number(const char* key, float fallback, float lo, float hi, bool required = false) {
    const Json* v = Get(key, required);
    if (!v) return fallback;
    if (!v->is_number() || !std::isfinite(v->get<double>())) return Fail(std::string("\"") + key + "\" must be a number"), fallback;
    const float f = v->get<float>();
    if (f < lo || f > hi) {
      std::ostringstream m;
      m << "\"" << key << "\" must lie between " << lo << " and " << hi << ", not " << f;
      return Fail(m.str()), fallback;
    }
    return f;
  }
  bool Point(const Json& v, Vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
      return Fail("a point is [x, y]");
    out = {v[0].get<float>(), v[1].get<float>()};
    // Points may leave the unit square by one side in each direction, so a shape can run off the
    // icon's edge.
    if (!std::isfinite(out.x) || !std::isfinite(out.y) || out.x < -1 || out.x > 2 || out.y < -1 || out.y > 2)
      return Fail("a point must lie near the icon's square");
    return true;
  }
  Vec2 PointField(const char* key) {
    Vec2 p{0.5f, 0.5f};
    if (const Json* v = Get(key, true)) Point(*v, p);
    return p;
  }
};

// Reads on after a fault, so `out` may be half filled when this returns false; it is fit for
// drawing only on true.
bool ReadShape(const Json& shape, IconShape& out, std::string& error) {
  if (!shape.is_object() || !shape.contains("type") || !shape["type"].is_string()) {
    error = "a shape is an object with a \"type\"";
    return false;
  }
  ShapeReader r(shape);
  const std::string type = shape["type"].get<std::string>();
  // Read first because it decides whether a colour is needed. An erasing shape never asks for
  // "color" or "shade", so giving either is reported as an unknown field.
  if (const Json* erase = r.Get("erase", false)) {
    if (!erase->is_boolean()) r.Fail("\"erase\" must be true or false");
    else out.erase = erase->get<bool>();
  }
  if (!out.erase) {
    const Json* name = r.Get("color", true);
    if (name && (!name->is_string() || !look::FindColor(name->get<std::string>(), out.color)))
      r.Fail("\"color\" must name a palette colour (navy, cream, gold, play, ...)");
    const float shade = r.Number("shade", 1, 0, 2);
    // A shade above 1 brightens and is capped per channel: 0.8 at shade 1.5 would be 1.2 and
    // becomes 1. Alpha is left alone.
    out.color = {std::min(1.0f, out.color.r * shade), std::min(1.0f, out.color.g * shade),
                 std::min(1.0f, out.color.b * shade), out.color.a};
  }
  if (type == "circle") {
    out.kind = IconShape::Kind::kCircle;
    out.a = r.PointField("center");
    out.r = r.Number("r", 0.25f, 0, 1, true);
    // The upper bound is the radius just read, so "r" has to be read before "hole".
    out.hole = r.Number("hole", 0, 0, out.r);
  } else if (type == "rect") {
    out.kind = IconShape::Kind::kRect;
    const Json* box = r.Get("box", true);
    if (box && (!box->is_array() || box->size() != 4 || !std::all_of(box->begin(), box->end(), [](const Json& v) {
                  return v.is_number();
                })))
      r.Fail("\"box\" is [x0, y0, x1, y1]");
    else if (box) {
      // Sorted so that any two opposite corners will do; Distance and Place rely on a being the
      // lower corner and b the upper.
      out.a = {std::min((*box)[0].get<float>(), (*box)[2].get<float>()), std::min((*box)[1].get<float>(), (*box)[3].get<float>())};
      out.b = {std::max((*box)[0].get<float>(), (*box)[2].get<float>()), std::max((*box)[1].get<float>(), (*box)[3].get<float>())};
    }
    out.r = r.Number("radius", 0, 0, 0.5f);
  } else if (type == "line") {
    out.kind = IconShape::Kind::kLine;
    out.a = r.PointField("from");
    out.b = r.PointField("to");
    // For a line, r holds the full width; Distance and Place halve it.
    out.r = r.Number("width", 0.1f, 0.001f, 1, true);
  } else if (type == "polygon") {
    out.kind = IconShape::Kind::kPolygon;
    const Json* points = r.Get("points", true);
    if (points && (!points->is_array() || points->size() < 3 || points->size() > kMaxPoints)) {
      r.Fail("\"points\" lists 3 to " + std::to_string(kMaxPoints) + " points");
    } else if (points) {
      for (const Json& p : *points) {
        Vec2 v;
        if (!r.Point(p, v)) break;
        out.points.push_back(v);
      }
    }
  } else if (type == "star") {
    // A star is stored as a polygon with outer and inner corners in turn, so drawing needs no case
    // of its own for it.
    out.kind = IconShape::Kind::kPolygon;
    const Vec2 c = r.PointField("center");
    const float radius = r.Number("r", 0.3f, 0.01f, 1, true);
    // The cast drops any fraction: 5.7 makes a star of 5 points.
    const int count = static_cast<int>(r.Number("points", 5, 3, kMaxStarPoints));
    const float inner = r.Number("inner", 0.5f, 0.05f, 1);
    const float rotation = r.Number("rotation", 0, -360, 360) * kPi / 180;
    for (int i = 0; i < count * 2; ++i) {
      // Five points make ten corners, 36 degrees apart.
      const float angle = rotation + kPi * static_cast<float>(i) / static_cast<float>(count);
      const float rr = i % 2 ? radius * inner : radius;
      // y grows downwards, so subtracting the cosine puts the first corner straight above the
      // centre at rotation 0, and positive rotation turns the star clockwise.
      out.points.push_back({c.x + rr * std::sin(angle), c.y - rr * std::cos(angle)});
    }
  } else {
    r.Fail("unknown shape type \"" + type + "\" (circle, rect, line, polygon, star)");
  }
  // Has to follow all the reads above, because a field counts as known only once it has been asked
  // for.
  for (auto it = shape.begin(); it != shape.end(); ++it)
    if (!r.used.count(it.key())) r.Fail("unknown field \"" + it.key() + "\" for a " + type);
  error = r.error;
  return error.empty();
}

// --- drawing: signed distances in icon sides, negative inside ---

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a, ba = b - a;
  const float len = glm::dot(ba, ba);
  // The clamp keeps the nearest point between the two ends, which gives lines their round caps.
  // When a and b coincide, h is 0 and the result is the distance to that one point.
  const float h = len > 0 ? std::clamp(glm::dot(pa, ba) / len, 0.0f, 1.0f) : 0;
  return glm::length(pa - ba * h);
}

float PolygonDistance(Vec2 p, const std::vector<Vec2>& points) {
  float d = std::numeric_limits<float>::max();
  bool inside = false;
  // j trails i by one and starts at the last point, so the edge that closes the outline is
  // included.
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vec2 a = points[i], b = points[j];
    d = std::min(d, SegmentDistance(p, a, b));
    // Even-odd rule: each edge crossed to the right of p flips `inside`. The first test also rules
    // out level edges, so the division never meets a zero height.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside ? -d : d;
}

float Distance(const IconShape& s, Vec2 p) {
  switch (s.kind) {
    case IconShape::Kind::kCircle: {
      const float d = glm::length(p - s.a) - s.r;
      // The larger of the two distances keeps only the ring. With r 0.4 and hole 0.2, the centre
      // gives max(-0.4, 0.2) = 0.2, which is outside.
      return s.hole > 0 ? std::max(d, s.hole - glm::length(p - s.a)) : d;
    }
    case IconShape::Kind::kRect: {
      const Vec2 centre = (s.a + s.b) * 0.5f, half = (s.b - s.a) * 0.5f;
      // Corners can't be rounder than half the shorter side: a box 0.4 by 0.2 with radius 0.5 gets
      // 0.1 and becomes a pill.
      const float radius = std::min({s.r, half.x, half.y});
      // Measures from a box shrunk by the radius; taking the radius off again below grows it back
      // with round corners.
      const Vec2 q = glm::abs(p - centre) - (half - Vec2(radius));
      return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    }
    case IconShape::Kind::kLine: return SegmentDistance(p, s.a, s.b) - s.r * 0.5f;
    case IconShape::Kind::kPolygon: return PolygonDistance(p, s.points);
  }
  return 1;
}

// A shape with the box it lies in, so that the pixels far from it skip its distance.
struct Placed {
  // Points into the IconArt given to Place, which must outlive this and keep its shapes unchanged.
  const IconShape* shape;
  Vec2 lo, hi;
};

std::vector<Placed> Place(const IconArt& art) {
  std::vector<Placed> placed;
  for (const IconShape& s : art.shapes) {
    // The corners as they stand fit a rect; the other kinds replace or widen this box below.
    Placed p{&s, glm::min(s.a, s.b), glm::max(s.a, s.b)};
    if (s.kind == IconShape::Kind::kCircle) p = {&s, s.a - Vec2(s.r), s.a + Vec2(s.r)};
    if (s.kind == IconShape::Kind::kLine) p = {&s, p.lo - Vec2(s.r * 0.5f), p.hi + Vec2(s.r * 0.5f)};
    if (s.kind == IconShape::Kind::kPolygon) {
      // Needs at least one point; shapes that ReadShape accepts have three or more.
      p.lo = p.hi = s.points.front();
      for (Vec2 v : s.points) p.lo = glm::min(p.lo, v), p.hi = glm::max(p.hi, v);
    }
    placed.push_back(p);
  }
  return placed;
}

// The distance to a shape, held to +-reach: beyond that no pixel's cover changes.
float NearDistance(const Placed& p, Vec2 at, float reach) {
  const Vec2 gap = glm::max(glm::max(p.lo - at, at - p.hi), Vec2(0));
  // The shape lies inside its box, so it is at least as far away as the box is.
  if (glm::length(gap) > reach) return reach;
  return std::clamp(Distance(*p.shape, at), -reach, reach);
}

// The silhouette from each shape's distance: what the painting shapes cover minus what the
// erasing ones cut.
float Silhouette(const std::vector<Placed>& shapes, const float* distances, float reach) {
  // Starts as "nothing here". Shapes apply in list order, so an erasing shape cuts what came
  // before it and a later painting shape can fill the cut again.
  float d = reach;
  for (std::size_t i = 0; i < shapes.size(); ++i)
    d = shapes[i].shape->erase ? std::max(d, -distances[i]) : std::min(d, distances[i]);
  return d;
}

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};
// `top` over `bottom`, neither premultiplied.
Rgba Over(Rgba top, Rgba bottom) {
  const float a = top.a + bottom.a * (1 - top.a);
  // Two fully clear colours have no colour to mix, and the division below would be by zero.
  if (a <= 0) return {};
  const auto ch = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
  return {ch(top.r, bottom.r), ch(top.g, bottom.g), ch(top.b, bottom.b), a};
}
Rgba Of(const Color& c, float cover) { return {c.r, c.g, c.b, c.a * cover}; }
// Half covered on the edge itself, full half a pixel inside and none half a pixel outside. A
// larger `pixel` gives a softer edge.
float Cover(float distance, float pixel) { return std::clamp(0.5f - distance / pixel, 0.0f, 1.0f); }

}  // namespace

// The result points into `icons`, so adding to the book can leave it dangling.
const IconArt* IconBook::Find(std::string_view name) const {
  for (const IconArt& art : icons)
    if (art.name == name) return &art;
  return nullptr;
}

const std::vector<std::string>& RequiredIcons() {
  static const std::vector<std::string> names{
      // currencies and what can be bought
      "diamond", "key", "hoverboard", "head_start", "score_booster", "wheel_spin", "scratch_card",
      // the power-ups
      "magnet", "jetpack", "sneakers", "double_coin", "multiplier", "trampoline",
      // the menu's and the run's buttons
      "settings", "pause", "tasks", "hero", "shop", "boards", "missions", "challenge", "rate", "share"};
  return names;
}

// A fault in one icon is noted and the rest are still read; only broken JSON or a missing "icons"
// array gives an empty book.
IconBook ParseIconBook(std::string_view text, const std::string& source) {
  IconBook book;
  Json doc;
  std::string error;
  if (!ParseJson(text, doc, error)) {
    book.errors.push_back(source + ": " + error);
    return book;
  }
  if (!doc.is_object() || !doc.contains("icons") || !doc["icons"].is_array()) {
    book.errors.push_back(source + ": icon data is {\"icons\": [...]}");
    return book;
  }
  const Json& list = doc["icons"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& entry = list[i];
    // Stands in for the name in messages when the entry has none, counting from 1.
    std::string name = "icon " + std::to_string(i + 1);
    if (entry.is_object() && entry.contains("name") && entry["name"].is_string()) name = entry["name"].get<std::string>();
    const auto fail = [&](const std::string& message) { book.errors.push_back(source + ": " + name + ": " + message); };
    if (!entry.is_object() || !entry.contains("name") || !entry.contains("shapes") || !entry["shapes"].is_array() ||
        entry["shapes"].empty()) {
      fail("an icon is {\"name\": ..., \"shapes\": [...]} with at least one shape");
      continue;
    }
    // The first good icon keeps the name. One refused for a fault is not in the book, so a later
    // entry may still use its name.
    if (book.Find(name)) {
      fail("the name is used twice");
      continue;
    }
    IconArt art;
    art.name = name;
    bool ok = true;
    const Json& shapes = entry["shapes"];
    // Stops at the first bad shape, and the icon is then dropped whole rather than drawn with
    // parts missing.
    for (std::size_t k = 0; k < shapes.size() && ok; ++k) {
      IconShape shape;
      if (!ReadShape(shapes[k], shape, error)) {
        fail("shape " + std::to_string(k + 1) + ": " + error);
        ok = false;
      }
      art.shapes.push_back(std::move(shape));
    }
    if (ok) book.icons.push_back(std::move(art));
  }
  return book;
}

IconBook LoadIconBook(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    IconBook none;
    none.errors.push_back("no icon data in " + file.string());
    return none;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseIconBook(text.str(), file.filename().string());
}

// Adds the missing required icons to the faults from reading, so a required icon refused for a bad
// shape is listed twice.
std::vector<std::string> CheckIconBook(const IconBook& book) {
  std::vector<std::string> problems = book.errors;
  for (const std::string& name : RequiredIcons())
    if (!book.Find(name)) problems.push_back("icons.json: no icon \"" + name + "\"");
  return problems;
}

// Returns four bytes per pixel, rows from the top, with colour not premultiplied by alpha. The
// buffer matches the clamped size, so a request for 2000 gives 1024 by 1024.
std::vector<std::uint8_t> DrawIcon(const IconArt& art, int size) {
  size = std::clamp(size, 1, 1024);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  const float pixel = 1.0f / static_cast<float>(size);
  const std::vector<Placed> shapes = Place(art);
  // Must exceed the farthest distance that still gets any cover, or clamping would leave a faint
  // tint everywhere. At 64 pixels the shadow ends near 0.073 and reach is about 0.111.
  const float reach = kOutlineWidth + kShadowSoftness + 2 * pixel;
  // Each shape's distance at every pixel, once; the shadow is the silhouette a few rows up.
  const std::size_t count = shapes.size(), pixels = static_cast<std::size_t>(size) * size;
  // One pixel's distances lie side by side, so Silhouette can take them as a plain array.
  std::vector<float> distances(pixels * count), silhouette(pixels);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Sampled at the pixel's centre, hence the half.
      const Vec2 p{(static_cast<float>(x) + 0.5f) * pixel, (static_cast<float>(y) + 0.5f) * pixel};
      const std::size_t at = static_cast<std::size_t>(y) * size + x;
      for (std::size_t i = 0; i < count; ++i) distances[at * count + i] = NearDistance(shapes[i], p, reach);
      silhouette[at] = Silhouette(shapes, &distances[at * count], reach);
    }
  // Whole rows, so the shadow can reuse silhouette values: 0.035 * 64 = 2.24 gives 2 rows.
  const int drop = static_cast<int>(std::lround(kShadowDrop * static_cast<float>(size)));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * size + x;
      // The top rows have no row that far above them and count as empty.
      const float shadow = y >= drop ? silhouette[at - static_cast<std::size_t>(drop) * size] : reach;
      // Subtracting the outline's width grows the silhouette, so the shadow is cast by the
      // outlined icon; the wider ramp blurs its edge.
      Rgba c = Of(kShadow, Cover(shadow - kOutlineWidth, pixel + kShadowSoftness));
      c = Over(Of(look::kOutline, Cover(silhouette[at] - kOutlineWidth, pixel)), c);
      Rgba body;
      // Follows the same list order as Silhouette, so body and outline agree on where a cut lies.
      for (std::size_t i = 0; i < count; ++i) {
        const float cover = Cover(distances[at * count + i], pixel);
        if (shapes[i].shape->erase) body.a *= 1 - cover;
        else body = Over(Of(shapes[i].shape->color, cover), body);
      }
      c = Over(body, c);
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      for (int k = 0; k < 4; ++k) {
        const float v = k == 0 ? c.r : k == 1 ? c.g : k == 2 ? c.b : c.a;
        out[k] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
      }
    }
  return rgba;
}

namespace {
constexpr std::string_view kIconPrefix = "icon/";

std::shared_ptr<Sprite> MakeIconSprite(const IconArt& art) {
  AtlasPacker::Slot slot;
  // Room is claimed before drawing, so a full atlas costs no drawing time and the sprite is simply
  // null.
  if (!InterfaceAtlas().Allocate(kIconTexels, kIconTexels, slot)) {
    Log("Icons: no room on the interface atlas for \"" + art.name + "\", left out");
    return nullptr;
  }
  const std::vector<std::uint8_t> pixels = DrawIcon(art, kIconTexels);
  InterfaceAtlas().WriteRgba(slot, kIconTexels, kIconTexels, pixels.data(), kIconTexels * 4);
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::string(kIconPrefix) + art.name;
  sprite->texture = InterfaceAtlas().pages()[static_cast<std::size_t>(slot.page)];
  sprite->rect = {static_cast<float>(slot.x), static_cast<float>(slot.y), static_cast<float>(kIconTexels),
                  static_cast<float>(kIconTexels)};
  // Its natural size is 64 canvas units.
  sprite->pixelsPerUnit = 100.0f * kIconTexels / 64;
  return sprite;
}

// The game's icon data, read at the first icon asked for; its faults are logged once.
const IconBook& GameIcons() {
  // Built once and kept for the whole run, so the IconArt pointers that Find returns from it stay
  // valid.
  static const IconBook book = [] {
    IconBook b = LoadIconBook();
    for (const std::string& problem : CheckIconBook(b)) Log("Icons: " + problem + ", left out");
    return b;
  }();
  return book;
}
}  // namespace

void RegisterIconSprites() {
  // Later calls do nothing, so the loader is set only once.
  static bool registered = false;
  if (registered) return;
  registered = true;
  // Drawn when first named: a start draws only the icons its pages show.
  Assets<Sprite>::SetLoader([](const std::string& name) -> std::shared_ptr<Sprite> {
    // Matches the prefix only at the start of the name: "icon/key" looks up "key", and a name
    // without the prefix yields null.
    if (name.rfind(kIconPrefix, 0) != 0) return nullptr;
    const IconArt* art = GameIcons().Find(std::string_view(name).substr(kIconPrefix.size()));
    return art ? MakeIconSprite(*art) : nullptr;
  });
}

}  // namespace vt
