/*
 * Reads flag drawings from JSON, turns them into lists of primitives and rasterises these into
 * sprites. LoadFlagBook gathers the documents, ParseFlagBook checks the entries and sorts them by
 * code, and ShapeCompiler converts shapes from the unit rectangle to flag-height units, where y
 * runs down from 0 to 1 and x from 0 to the aspect. DrawFlag paints one FlagArt into a texture
 * cell, later primitives over earlier ones, using Classify to skip work and Covers to sample
 * edges. MakeFlagSprites and MakeWorldSprite register the results. A bad entry costs its flag and
 * adds a message to the book's errors.
 */
#include "online/flag_pictures.h"

#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/scene/json_reader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace vt {

namespace {

using Json = nlohmann::json;
using Kind = FlagPrimitive::Kind;

constexpr float kPi = 3.14159265358979f;
// Samples per pixel side wherever an edge may cross the pixel.
constexpr int kSamplesPerSide = 4;
// The rim that lets a flag read on any background, in pixels of a 42-pixel-high cell.
constexpr float kReferenceCellHeight = 42.0f;
// The radius and the rim width scale with the cell height in DrawFlag: a cell 84 pixels high gets
// a radius of 6 and a rim of 2.
constexpr float kCornerRadius = 3.0f;
constexpr float kRimWidth = 1.0f;
// Share by which a full rim pixel moves from the flag's colour towards the rim's: red 200 becomes
// 200 + (20 - 200) * 0.45 = 119.
constexpr float kRimDarkening = 0.45f;
constexpr int kRimRed = 20, kRimGreen = 20, kRimBlue = 28;
// Flags per atlas row; each cell has a transparent gutter so that filtering never bleeds.
constexpr int kAtlasColumns = 16;
constexpr int kAtlasGutter = 1;
// Coordinates, lengths and counts beyond these are typos, not designs.
constexpr float kCoordinateLimit = 4.0f;
constexpr int kMaxStarPoints = 64;
constexpr int kMaxRepeat = 64;
constexpr int kMaxBands = 32;
// Points on each curved side of a shield.
constexpr int kShieldArcPoints = 8;
// Stands for "no bound". Aspects stop at 8 and repeat steps at 64, so a copy shifts by at most 63
// * 64 * 8 = 32256, and an unbounded strip still spans the flag after Translate.
constexpr float kUnlimited = 1e6f;

// The union flag, in parts of its height: blue field, white saltire 6, red saltire 2 (shifted
// by 1 so that the broad white lies uppermost in the hoist half), white cross 10, red cross 6.
constexpr std::uint32_t kUnionBlue = PackRgba(0x01, 0x21, 0x69);
constexpr std::uint32_t kUnionRed = PackRgba(0xC8, 0x10, 0x2E);
constexpr std::uint32_t kUnionWhite = PackRgba(0xFF, 0xFF, 0xFF);
// Widths are measured across the strip, not along the flag's edge.
constexpr float kUnionSaltireWhite = 6.0f / 30.0f;
constexpr float kUnionSaltireRed = 2.0f / 30.0f;
constexpr float kUnionSaltireShift = 1.0f / 30.0f;
constexpr float kUnionCrossWhite = 10.0f / 30.0f;
constexpr float kUnionCrossRed = 6.0f / 30.0f;

// A half-open rectangle in flag-height units, unlimited by default. Intersect gives an inverted
// rectangle when the two do not meet; Empty reports that, and further intersections or a shift
// keep it empty.
struct Bounds {
  float x0 = -kUnlimited, y0 = -kUnlimited, x1 = kUnlimited, y1 = kUnlimited;
  Bounds Intersect(const Bounds& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

Bounds BoundsOf(const FlagPrimitive& p) { return {p.x0, p.y0, p.x1, p.y1}; }
void SetBounds(FlagPrimitive& p, const Bounds& b) {
  p.x0 = b.x0;
  p.y0 = b.y0;
  p.x1 = b.x1;
  p.y1 = b.y1;
}

// Thrown while reading one entry and caught at that entry, so that one typo costs one flag.
struct EntryError {
  std::string message;
};
// Being noreturn, it can end a check in the middle of a function, and the code after the check may
// rely on the value being valid.
[[noreturn]] void Fail(const std::string& message) { throw EntryError{message}; }

// Caps the quoted value at 40 bytes, so that a whole misplaced object does not flood the message.
std::string Describe(const Json& value) {
  std::string text = value.dump();
  return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}

// Reads the fields of one JSON object, rejecting unknown keys so that a misspelt field is an
// error rather than a silent default.
class FieldReader {
 public:
  // Keeps a reference to the object, which must outlive the reader. `alsoAllowed` admits one key
  // beyond the list, so that Compile can accept "type" without repeating it in the rows of kTypes.
  FieldReader(const Json& object, const std::vector<std::string_view>& allowed, std::string_view alsoAllowed = {})
      : object_(object) {
    if (!object.is_object()) Fail("expected an object, not " + Describe(object));
    for (auto it = object.begin(); it != object.end(); ++it) {
      const bool known =
          it.key() == alsoAllowed || std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end();
      if (!known) Fail("unknown field \"" + it.key() + "\"");
    }
  }
  bool Has(const char* key) const { return object_.contains(key); }
  const Json& Get(const char* key) const {
    // Without this test a missing key would end as the JSON library's own exception, which the
    // handlers for EntryError do not catch.
    if (!Has(key)) Fail(std::string("\"") + key + "\" is missing");
    return object_.at(key);
  }

  float Number(const char* key, float lo, float hi) const { return CheckNumber(key, Get(key), lo, hi); }
  // The fallback is returned as it is, without the range check.
  float Number(const char* key, float lo, float hi, float fallback) const {
    return Has(key) ? Number(key, lo, hi) : fallback;
  }
  int Integer(const char* key, int lo, int hi, int fallback) const {
    if (!Has(key)) return fallback;
    const Json& v = Get(key);
    // A number written as 5.0 is a float to the JSON library and is refused. The range is tested
    // as long long, before the cast to int.
    if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi) {
      Fail(std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
           std::to_string(hi) + ", not " + Describe(v));
    }
    return static_cast<int>(v.get<long long>());
  }
  Vec2 Point(const char* key) const { return CheckPoint(key, Get(key)); }
  // Demands the exact count, so callers can index the result without checking its size.
  std::vector<float> Numbers(const char* key, std::size_t count, float lo, float hi) const {
    const Json& v = Get(key);
    if (!v.is_array() || v.size() != count) {
      Fail(std::string("\"") + key + "\" must be a list of " + std::to_string(count) + " numbers, not " + Describe(v));
    }
    std::vector<float> out;
    for (const Json& e : v) out.push_back(CheckNumber(key, e, lo, hi));
    return out;
  }
  std::uint32_t Color(const char* key) const { return CheckColor(key, Get(key)); }
  std::string Text(const char* key) const {
    const Json& v = Get(key);
    if (!v.is_string()) Fail(std::string("\"") + key + "\" must be text, not " + Describe(v));
    return v.get<std::string>();
  }

  static float CheckNumber(const char* key, const Json& v, float lo, float hi) {
    if (!v.is_number()) Fail(std::string("\"") + key + "\" must be a number, not " + Describe(v));
    const double d = v.get<double>();
    // Tested as a double, before narrowing to float. isfinite is needed besides the range, because
    // NaN would pass both comparisons.
    if (!std::isfinite(d) || d < lo || d > hi) {
      std::ostringstream range;
      range << "\"" << key << "\" must lie between " << lo << " and " << hi << ", not " << Describe(v);
      Fail(range.str());
    }
    return static_cast<float>(d);
  }
  static Vec2 CheckPoint(const char* key, const Json& v) {
    if (!v.is_array() || v.size() != 2) Fail(std::string("\"") + key + "\" must be a point [x, y], not " + Describe(v));
    return {CheckNumber(key, v[0], -kCoordinateLimit, kCoordinateLimit),
            CheckNumber(key, v[1], -kCoordinateLimit, kCoordinateLimit)};
  }
  static std::uint32_t CheckColor(const char* key, const Json& v) {
    // Ends in Fail and so throws; the code after it relies on that, since get_ref needs a string
    // and the loop needs seven characters.
    const auto bad = [&] { Fail(std::string("\"") + key + "\" must be a colour \"#RRGGBB\", not " + Describe(v)); };
    if (!v.is_string()) bad();
    const std::string& s = v.get_ref<const std::string&>();
    if (s.size() != 7 || s[0] != '#') bad();
    std::uint32_t rgb = 0;
    for (std::size_t i = 1; i < 7; ++i) {
      const char c = s[i];
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (digit < 0) bad();
      // The digits gather from the left: "#C8102E" becomes 0xC8102E, which splits into red 200,
      // green 16 and blue 46.
      rgb = rgb * 16 + static_cast<std::uint32_t>(digit);
    }
    return PackRgba((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
  }

 private:
  const Json& object_;
};

// Turns the data's shapes, given in the unit rectangle, into primitives in flag-height units.
class ShapeCompiler {
 public:
  explicit ShapeCompiler(float aspect) : aspect_(aspect) {}

  // Finds the type in kTypes, lets its method fill `made`, and hands that to Repeat, which clips
  // the copies to the flag and appends them to `out`. The methods may therefore push boxes that
  // are empty or stick out of the flag.
  void Compile(const Json& shape, std::vector<FlagPrimitive>& out) {
    if (!shape.is_object()) Fail("a shape must be an object, not " + Describe(shape));
    // contains must come first: operator[] on a const object requires the key to exist.
    if (!shape.contains("type") || !shape["type"].is_string()) Fail("a shape needs a \"type\"");
    const std::string type = shape["type"].get<std::string>();
    const auto it = std::find_if(kTypes.begin(), kTypes.end(), [&](const TypeFields& t) { return t.type == type; });
    if (it == kTypes.end()) Fail("unknown shape type \"" + type + "\"");
    const FieldReader r(shape, it->fields, "type");
    std::vector<FlagPrimitive> made;
    (this->*(it->compile))(r, made);
    Repeat(r, made, out);
  }

 private:
  // Scales x alone. On a 2:1 flag the unit point (0.5, 0.5) becomes (1, 0.5), while radii and
  // stroke widths are read in flag heights and need no scaling.
  Vec2 ToFlag(Vec2 unit) const { return {unit.x * aspect_, unit.y}; }
  Bounds Flag() const { return {0, 0, aspect_, 1}; }
  Vec2 FlagPoint(const FieldReader& r, const char* key) const { return ToFlag(r.Point(key)); }

  // The shape's optional clip box [x0, y0, x1, y1] in the unit rectangle; the whole plane when absent.
  Bounds Clip(const FieldReader& r) const {
    if (!r.Has("box")) return {};
    return BoxField(r);
  }
  Bounds BoxField(const FieldReader& r) const {
    // The box may reach beyond the flag; Area or Repeat cuts it back.
    const std::vector<float> v = r.Numbers("box", 4, -kCoordinateLimit, kCoordinateLimit);
    if (v[0] >= v[2] || v[1] >= v[3]) Fail("\"box\" must run from its top-left to its bottom-right corner");
    return {v[0] * aspect_, v[1], v[2] * aspect_, v[3]};
  }
  // The shape's box, or the flag when it has none: shapes that reach the flag's edges use it.
  Bounds Area(const FieldReader& r) const { return r.Has("box") ? BoxField(r).Intersect(Flag()) : Flag(); }

  static FlagPrimitive Box(const Bounds& b, std::uint32_t rgba) {
    FlagPrimitive p;
    p.kind = Kind::kBox;
    p.rgba = rgba;
    SetBounds(p, b);
    return p;
  }
  // The primitive's bounds double as its clip: Covers tests them before the geometry, so narrowing
  // them here cuts a curve or polygon without touching its own numbers. What has no area left is
  // dropped.
  static void Emit(FlagPrimitive p, const Bounds& clip, std::vector<FlagPrimitive>& out) {
    SetBounds(p, BoundsOf(p).Intersect(clip));
    if (!BoundsOf(p).Empty()) out.push_back(std::move(p));
  }
  static void EmitPolygon(std::vector<Vec2> points, std::uint32_t rgba, const Bounds& clip,
                          std::vector<FlagPrimitive>& out) {
    FlagPrimitive p;
    p.kind = Kind::kPolygon;
    p.rgba = rgba;
    // Starts inverted, so that the first point sets all four sides.
    Bounds b{kUnlimited, kUnlimited, -kUnlimited, -kUnlimited};
    for (const Vec2& q : points)
      b = {std::min(b.x0, q.x), std::min(b.y0, q.y), std::max(b.x1, q.x), std::max(b.y1, q.y)};
    SetBounds(p, b);
    p.points = std::move(points);
    Emit(std::move(p), clip, out);
  }
  // The strip of half width `half` around the line through `a` and `b`.
  static void EmitStrip(Vec2 a, Vec2 b, float half, std::uint32_t rgba, const Bounds& clip,
                        std::vector<FlagPrimitive>& out) {
    const Vec2 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Without a length there is no direction to take the normal from, and the divisions below
    // would be by zero.
    if (length <= 0) Fail("a band needs two different points");
    FlagPrimitive p;
    p.kind = Kind::kStrip;
    p.rgba = rgba;
    // Layout for kStrip: a point on the line, the unit normal, the half width. From (0, 0) to (3,
    // 4) the length is 5 and the normal (-0.8, 0.6).
    p.a[0] = a.x;
    p.a[1] = a.y;
    p.a[2] = -d.y / length;
    p.a[3] = d.x / length;
    p.a[4] = half;
    // A strip has no ends of its own, so the clip and later the flag are what bound it.
    SetBounds(p, {});
    Emit(std::move(p), clip, out);
  }

  // The box is optional here and defaults to the whole flag; Rectangle requires one.
  void Fill(const FieldReader& r, std::vector<FlagPrimitive>& out) const {
    out.push_back(Box(Area(r), r.Color("color")));
  }

  void Rectangle(const FieldReader& r, std::vector<FlagPrimitive>& out) const {
    out.push_back(Box(BoxField(r), r.Color("color")));
  }

  void HorizontalBands(const FieldReader& r, std::vector<FlagPrimitive>& out) const { Bands(r, true, out); }
  void VerticalBands(const FieldReader& r, std::vector<FlagPrimitive>& out) const { Bands(r, false, out); }
  // Splits the area in proportion to the weights, or equally when none are given. Weights 2, 1, 1
  // over the whole height put the edges at 0, 0.5, 0.75 and 1.
  void Bands(const FieldReader& r, bool horizontal, std::vector<FlagPrimitive>& out) const {
    const Json& colors = r.Get("colors");
    if (!colors.is_array() || colors.empty() || colors.size() > kMaxBands) {
      Fail("\"colors\" must list 1 to " + std::to_string(kMaxBands) + " colours");
    }
    std::vector<float> weights(colors.size(), 1.0f);
    // There must be a weight per colour, and the lower bound keeps `total` above zero for the
    // divisions below.
    if (r.Has("weights")) weights = r.Numbers("weights", colors.size(), 0.001f, 1000.0f);
    float total = 0;
    for (float w : weights) total += w;
    const Bounds area = Area(r);
    float at = 0;
    for (std::size_t i = 0; i < colors.size(); ++i) {
      // Both edges come from the same running sum, so a band ends where the next begins and the
      // last ends at the area's edge; adding up rounded heights could leave gaps.
      const float from = at / total, to = (at + weights[i]) / total;
      at += weights[i];
      Bounds b = area;
      if (horizontal) {
        b.y0 = area.y0 + (area.y1 - area.y0) * from;
        b.y1 = area.y0 + (area.y1 - area.y0) * to;
      } else {
        b.x0 = area.x0 + (area.x1 - area.x0) * from;
        b.x1 = area.x0 + (area.x1 - area.x0) * to;
      }
      out.push_back(Box(b, FieldReader::CheckColor("colors", colors[i])));
    }
  }

  void Polygon(const FieldReader& r, std::vector<FlagPrimitive>& out) const {
    const Json& points = r.Get("points");
    if (!points.is_array() || points.size() < 3) Fail("\"points\" must list at least 3 points");
    // With a centre, points are offsets in flag heights (so an emblem keeps its shape on any flag).
    const bool local = r.Has("center");
    const Vec2 centre = local ? FlagPoint(r, "center") : Vec2(0, 0);
    const float size = r.Number("size", 0.001f, kCoordinateLimit, 1.0f);
    // The size scales offsets from the centre; without one it would have no effect, so it is
    // refused rather than ignored.
    if (r.Has("size") && !local) Fail("\"size\" needs a \"center\"");
    std::vector<Vec2> flagPoints;
    for (const Json& q : points) {
      const Vec2 p = FieldReader::CheckPoint("points", q);
      // On a 2:1 flag, centre [0.5, 0.5], size 0.5 and offset [0.1, 0] give (1.05, 0.5): the
      // aspect scales the centre but not the offset.
      flagPoints.push_back(local ? centre + p * size : ToFlag(p));
    }
    EmitPolygon(std::move(flagPoints), r.Color("color"), Clip(r), out);
  }

  void Circle(const FieldReader& r, std::vector<FlagPrimitive>& out) const {
    const Vec2 c = FlagPoint(r, "center");
    const float radius = r.Number("r", 0.001f, kCoordinateLimit);
    const float radiusX = r.Number("rx", 0.001f, kCoordinateLimit, radius);
    const float hole = r.Number("hole", 0, radius, 0);
    // Number admits a hole equal to the radius, which would leave a ring of no width.
    if (r.Has("hole") && hole >= radius) Fail("\"hole\" must be smaller than \"r\"");
    FlagPrimitive p;
    p.kind = Kind::kDisc;
    p.rgba = r.Color("color");
    // Layout for kDisc: centre, vertical radius, hole radius, then rx / r. Covers divides the x
    // distance by that ratio, so radius and hole are compared in a frame where the ellipse is a
    // circle: with r 0.2 and rx 0.3 the ratio is 1.5, and a point 0.3 to the side counts as 0.2
    // away.
    p.a[0] = c.x;
    p.a[1] = c.y;
    p.a[2] = radius;
    p.a[3] = hole;
    p.a[4] = radiusX / radius;
    SetBounds(p, {c.x - radiusX, c.y - radius, c.x + radiusX, c.y + radius});
    Emit(std::move(p), Clip(r), out);
  }

  void Crescent(const FieldReader& r, std::vector<FlagPrimitive>& out) const {
    const Vec2 c = FlagPoint(r, "center");
    const Vec2 cut = FlagPoint(r, "cut");
    FlagPrimitive p;
    p.kind = Kind::kCrescent;
    p.rgba = r.Color("color");
    // Layout for kCrescent: centre and radius of the disc, then centre and radius of the disc cut
    // out of it. Translate relies on the second centre starting at index 3.
    p.a[0] = c.x;
    p.a[1] = c.y;
    p.a[2] = r.Number("r", 0.001f, kCoordinateLimit);
    p.a[3] = cut.x;
    p.a[4] = cut.y;
    p.a[5] = r.Number("cutR", 0.001f, kCoordinateLimit);
    // The cut removes area and adds none, so the box of the outer disc bounds the shape.
    SetBounds(p, {c.x - p.a[2], c.y - p.a[2], c.x + p.a[2], c.y + p.a[2]});
    Emit(std::move(p), Clip(r), out);
  }

  // Builds one polygon of 2n corners per star, alternating between the outer radius and the waist.
  // Angles start at the top and grow clockwise, because x takes the sine and y, which runs down,
  // the negated cosine.
  void Star(const FieldReader& r, std::vector<FlagPrimitive>& out) const {
    const Vec2 c = FlagPoint(r, "center");
    const float radius = r.Number("r", 0.001f, kCoordinateLimit);
    const int n = r.Integer("points", 3, kMaxStarPoints, 5);
    // The regular star {n/2}; short stars get a fixed waist.
    const float regular = n >= 5 ? std::cos(2 * kPi / n) / std::cos(kPi / n) : 0.4f;
    const float inner = r.Number("inner", 0.01f, 1.0f, regular);
    const float rotation = r.Number("rotation", -360, 360, 0) * kPi / 180;
    const std::uint32_t color = r.Color("color");
    // A ring of stars: `count` stars on a circle of radius `ring`, evenly round it or along `arc`.
    std::vector<Vec2> centres{c};
    if (r.Has("ring") || r.Has("count") || r.Has("arc")) {
      const float ring = r.Number("ring", 0.001f, kCoordinateLimit);
      const int count = r.Integer("count", 1, kMaxRepeat, 0);
      // A given count is at least 1, so the fallback 0 can only mean that the field is absent.
      if (count == 0) Fail("\"count\" is missing");
      centres.clear();
      // Round a full ring the last star stops one step short of the first: 12 stars stand 30
      // degrees apart.
      float first = 0, step = 360.0f / count;
      if (r.Has("arc")) {
        const std::vector<float> arc = r.Numbers("arc", 2, -360, 360);
        first = arc[0];
        // An arc includes both its ends, so 5 stars from -60 to 60 also stand 30 degrees apart. A
        // single star has no gap to divide by and stays at the arc's start.
        step = count > 1 ? (arc[1] - arc[0]) / (count - 1) : 0;
      }
      for (int k = 0; k < count; ++k) {
        const float angle = (first + step * k) * kPi / 180;
        // Places the centre alone; the stars keep `rotation` and do not turn with the ring.
        centres.push_back(c + Vec2(std::sin(angle), -std::cos(angle)) * ring);
      }
    }
    for (const Vec2& centre : centres) {
      std::vector<Vec2> points;
      for (int k = 0; k < 2 * n; ++k) {
        const float angle = rotation + kPi * k / n;
        const float length = k % 2 == 0 ? radius : radius * inner;
        points.push_back(centre + Vec2(std::sin(angle), -std::cos(angle)) * length);
      }
      EmitPolygon(std::move(points), color, Clip(r), out);
    }
  }

  // Two boxes through the centre. The area limits how far the arms reach, not their thickness, and
  // the width is in flag heights, so both arms are equally thick whatever the aspect.
  void Cross(const FieldReader& r, std::vector<FlagPrimitive>& out) const {
    const Vec2 c = FlagPoint(r, "center");
    const float half = r.Number("width", 0.001f, 2) / 2;
    const Bounds area = Area(r);
    const std::uint32_t color = r.Color("color");
    out.push_back(Box({c.x - half, area.y0, c.x + half, area.y1}, color));
    out.push_back(Box({area.x0, c.y - half, area.x1, c.y + half}, color));
  }

  void Saltire(const FieldReader& r, std::vector<FlagPrimitive>& out) const {
    const Bounds a = Area(r);
    const float half = r.Number("width", 0.001f, 2) / 2;
    const std::uint32_t color = r.Color("color");
    // The strips run from corner to corner of the area, which also serves as their clip; otherwise
    // they would run on past the corners.
    EmitStrip({a.x0, a.y0}, {a.x1, a.y1}, half, color, a, out);
    EmitStrip({a.x0, a.y1}, {a.x1, a.y0}, half, color, a, out);
  }

  // The two points give the direction alone: the strip runs on past them until the box or the flag
  // cuts it. Line, by contrast, stops at its points with round ends.
  void Band(const FieldReader& r, std::vector<FlagPrimitive>& out) const {
    EmitStrip(FlagPoint(r, "from"), FlagPoint(r, "to"), r.Number("width", 0.001f, 2) / 2, r.Color("color"), Clip(r),
              out);
  }

  void Line(const FieldReader& r, std::vector<FlagPrimitive>& out) const {
    const Vec2 a = FlagPoint(r, "from"), b = FlagPoint(r, "to");
    const float half = r.Number("width", 0.001f, 2) / 2;
    FlagPrimitive p;
    p.kind = Kind::kCapsule;
    p.rgba = r.Color("color");
    // Layout for kCapsule: the two end points, then the half width. Equal ends are allowed here
    // and give a dot.
    p.a[0] = a.x;
    p.a[1] = a.y;
    p.a[2] = b.x;
    p.a[3] = b.y;
    p.a[4] = half;
    // Widened by the half width on all sides, to make room for the round ends.
    SetBounds(p, {std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half,
                  std::max(a.y, b.y) + half});
    Emit(std::move(p), Clip(r), out);
  }

  // The base fills the edge at x = 0, and the depth is a share of the flag's width: 0.5 on a 2:1
  // flag puts the tip at (1, 0.5).
  void Triangle(const FieldReader& r, std::vector<FlagPrimitive>& out) const {
    const float depth = r.Number("depth", 0.001f, 1) * aspect_;
    EmitPolygon({{0, 0}, {depth, 0.5f}, {0, 1}}, r.Color("color"), Clip(r), out);
  }

  // A heater shield `size` flag heights tall and 0.8 of that wide: straight sides, then two
  // arcs, each centred on the opposite side, meeting in a point.
  void Shield(const FieldReader& r, std::vector<FlagPrimitive>& out) const {
    const Vec2 c = FlagPoint(r, "center");
    const float size = r.Number("size", 0.001f, 2);
    const float half = 0.4f * size, top = c.y - size / 2;
    // The arcs have radius 2 * half and turn 60 degrees, so they drop by sqrt(3) * half; starting
    // them that far above the bottom puts the tip at c.y + size / 2. With size 1, half is 0.4 and
    // the shoulder lies about 0.193 above the centre.
    const float shoulder = c.y + size / 2 - std::sqrt(3.0f) * half;
    std::vector<Vec2> points{{c.x - half, top}, {c.x + half, top}};
    // Right-hand arc from shoulder to tip. At 60 degrees the cosine is 0.5, so x comes to c.x, the
    // middle.
    for (int k = 0; k <= kShieldArcPoints; ++k) {
      const float angle = (kPi / 3) * k / kShieldArcPoints;
      points.push_back({c.x - half + 2 * half * std::cos(angle), shoulder + 2 * half * std::sin(angle)});
    }
    // Left-hand arc back up; it starts one step beyond the tip, which the first arc has already
    // added.
    for (int k = kShieldArcPoints - 1; k >= 0; --k) {
      const float angle = (kPi / 3) * k / kShieldArcPoints;
      points.push_back({c.x + half - 2 * half * std::cos(angle), shoulder + 2 * half * std::sin(angle)});
    }
    EmitPolygon(std::move(points), r.Color("color"), Clip(r), out);
  }

  // Painted from the bottom up: field, white saltire, red saltire, white cross, red cross. The
  // order matters, because the crosses must hide the middle of the saltires. Strokes scale with
  // the height of the area, so the design can also fill a canton.
  void Union(const FieldReader& r, std::vector<FlagPrimitive>& out) const {
    const Bounds a = Area(r);
    const float h = a.y1 - a.y0;
    const Vec2 centre{(a.x0 + a.x1) / 2, (a.y0 + a.y1) / 2};
    out.push_back(Box(a, kUnionBlue));
    EmitStrip({a.x0, a.y0}, {a.x1, a.y1}, h * kUnionSaltireWhite / 2, kUnionWhite, a, out);
    EmitStrip({a.x0, a.y1}, {a.x1, a.y0}, h * kUnionSaltireWhite / 2, kUnionWhite, a, out);
    // The red saltire is counterchanged: in each quarter it sits off its diagonal, below it in
    // the hoist half and above it in the fly half.
    const Bounds quarters[4] = {{a.x0, a.y0, centre.x, centre.y},
                                {centre.x, a.y0, a.x1, centre.y},
                                {a.x0, centre.y, centre.x, a.y1},
                                {centre.x, centre.y, a.x1, a.y1}};
    for (int q = 0; q < 4; ++q) {
      const bool hoist = q == 0 || q == 2;
      // The first and last quarters lie on the diagonal from top left to bottom right, the other
      // two on the rising one.
      const bool falling = q == 0 || q == 3;
      const Vec2 from = falling ? Vec2(a.x0, a.y0) : Vec2(a.x0, a.y1);
      const Vec2 to = falling ? Vec2(a.x1, a.y1) : Vec2(a.x1, a.y0);
      Vec2 normal = Vec2(-(to.y - from.y), to.x - from.x);
      normal /= std::sqrt(normal.x * normal.x + normal.y * normal.y);
      if (normal.y < 0) normal = -normal;
      // y runs down, so a positive shift moves the red below its diagonal. With h = 30 the red
      // then fills 0 to 2 below it while the white spans 3 to either side, which leaves 3 of white
      // above the red and 1 below in the hoist half.
      const Vec2 shift = normal * (h * kUnionSaltireShift) * (hoist ? 1.0f : -1.0f);
      EmitStrip(from + shift, to + shift, h * kUnionSaltireRed / 2, kUnionRed, quarters[q], out);
    }
    out.push_back(
        Box({centre.x - h * kUnionCrossWhite / 2, a.y0, centre.x + h * kUnionCrossWhite / 2, a.y1}, kUnionWhite));
    out.push_back(
        Box({a.x0, centre.y - h * kUnionCrossWhite / 2, a.x1, centre.y + h * kUnionCrossWhite / 2}, kUnionWhite));
    out.push_back(Box({centre.x - h * kUnionCrossRed / 2, a.y0, centre.x + h * kUnionCrossRed / 2, a.y1}, kUnionRed));
    out.push_back(Box({a.x0, centre.y - h * kUnionCrossRed / 2, a.x1, centre.y + h * kUnionCrossRed / 2}, kUnionRed));
  }

  // Moves the bounds, the polygon points and the points in `a` together. A new kind that keeps
  // points in `a` needs a case here, or its copies would get moved bounds around geometry left
  // behind.
  static void Translate(FlagPrimitive& p, Vec2 d) {
    p.x0 += d.x;
    p.x1 += d.x;
    p.y0 += d.y;
    p.y1 += d.y;
    for (Vec2& q : p.points) q += d;
    // The points held in `a`, by the index of their x.
    const auto move = [&](int i) {
      p.a[i] += d.x;
      p.a[i + 1] += d.y;
    };
    switch (p.kind) {
      case Kind::kDisc:
      case Kind::kStrip:
        // Indices 2 and 3 hold the disc's radii or the strip's normal, neither of which changes
        // with position.
        move(0);
        break;
      case Kind::kCrescent:
        move(0);
        move(3);
        break;
      case Kind::kCapsule:
        move(0);
        move(2);
        break;
      case Kind::kBox:
      case Kind::kPolygon:
        break;
    }
  }

  // "repeat": [columns, rows, step x, step y] copies the shape on a grid (the stars of a canton).
  void Repeat(const FieldReader& r, std::vector<FlagPrimitive>& made, std::vector<FlagPrimitive>& out) const {
    int columns = 1, rows = 1;
    Vec2 step{0, 0};
    if (r.Has("repeat")) {
      // One range serves all four numbers; the test below then demands whole counts of at least 1,
      // so the grid is at most 64 by 64.
      const std::vector<float> v = r.Numbers("repeat", 4, -kCoordinateLimit, kMaxRepeat);
      if (v[0] < 1 || v[1] < 1 || v[0] != std::floor(v[0]) || v[1] != std::floor(v[1])) {
        Fail("\"repeat\" must start with whole numbers of columns and rows");
      }
      columns = static_cast<int>(v[0]);
      rows = static_cast<int>(v[1]);
      // Steps are given in the unit rectangle: 0.1 across a 2:1 flag moves a copy by 0.2 flag
      // heights.
      step = ToFlag({v[2], v[3]});
    }
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        for (const FlagPrimitive& p : made) {
          FlagPrimitive copy = p;
          // A clip box moves with the copy, since it has become part of the primitive's bounds.
          Translate(copy, Vec2(step.x * column, step.y * row));
          // Shapes without "repeat" pass here once with no shift, so this cut to the flag applies
          // to them too. It follows the move, because the flag stays put while the copies do not.
          Emit(std::move(copy), Flag(), out);
        }
      }
    }
  }

  using Compiler = void (ShapeCompiler::*)(const FieldReader&, std::vector<FlagPrimitive>&) const;
  // One row of the type table. `fields` is the list FieldReader accepts, so a field that a method
  // reads must also stand in its row, or data using it is refused as unknown.
  struct TypeFields {
    std::string_view type;
    std::vector<std::string_view> fields;
    Compiler compile;
  };
  // Each shape type with the fields it takes besides "type".
  static inline const std::vector<TypeFields> kTypes = {
      {"fill", {"color", "box", "repeat"}, &ShapeCompiler::Fill},
      {"hbands", {"colors", "weights", "box"}, &ShapeCompiler::HorizontalBands},
      {"vbands", {"colors", "weights", "box"}, &ShapeCompiler::VerticalBands},
      {"rect", {"color", "box", "repeat"}, &ShapeCompiler::Rectangle},
      {"polygon", {"color", "points", "center", "size", "box", "repeat"}, &ShapeCompiler::Polygon},
      {"circle", {"color", "center", "r", "rx", "hole", "box", "repeat"}, &ShapeCompiler::Circle},
      {"crescent", {"color", "center", "r", "cut", "cutR", "box", "repeat"}, &ShapeCompiler::Crescent},
      {"star",
       {"color", "center", "r", "points", "inner", "rotation", "ring", "count", "arc", "box", "repeat"},
       &ShapeCompiler::Star},
      {"cross", {"color", "center", "width", "box", "repeat"}, &ShapeCompiler::Cross},
      {"saltire", {"color", "width", "box", "repeat"}, &ShapeCompiler::Saltire},
      {"band", {"color", "from", "to", "width", "box", "repeat"}, &ShapeCompiler::Band},
      {"line", {"color", "from", "to", "width", "box", "repeat"}, &ShapeCompiler::Line},
      {"triangle", {"color", "depth", "box", "repeat"}, &ShapeCompiler::Triangle},
      {"shield", {"color", "center", "size", "box", "repeat"}, &ShapeCompiler::Shield},
      {"union", {"box"}, &ShapeCompiler::Union},
  };

  float aspect_;
};

bool ValidCode(const std::string& code) {
  const auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
  return code == "WORLD" || (code.size() == 2 && capital(code[0]) && capital(code[1]));
}

float ParseAspect(const FieldReader& r) {
  const std::string text = r.Text("aspect");
  const std::vector<std::string> parts = Split(text, ':');
  double w = 0, h = 0;
  // The tests for positive numbers come before the divisions. "3:2" gives 1.5, while "9:1" is
  // refused as wider than 8.
  if (parts.size() != 2 || !ParseFloat(parts[0], w) || !ParseFloat(parts[1], h) || w <= 0 || h <= 0 || w / h > 8 ||
      h / w > 8) {
    Fail("\"aspect\" must read \"width:height\", such as \"3:2\", not \"" + text + "\"");
  }
  return static_cast<float>(w / h);
}

// Reads either sort of entry: a drawing with aspect and shapes, or a repeat that names another
// flag in "as" and has no primitives until ParseFlagBook copies those of its target.
FlagArt ParseEntry(const Json& entry) {
  FieldReader r(entry, {"code", "name", "aspect", "shapes", "as"});
  FlagArt art;
  art.code = r.Text("code");
  art.name = r.Has("name") ? r.Text("name") : std::string();
  if (r.Has("as")) {
    if (r.Has("aspect") || r.Has("shapes")) Fail("an entry with \"as\" draws nothing of its own");
    art.sameAs = r.Text("as");
    return art;
  }
  art.aspect = ParseAspect(r);
  const Json& shapes = r.Get("shapes");
  if (!shapes.is_array() || shapes.empty()) Fail("\"shapes\" must list at least one shape");
  // The aspect must be read first, because shapes are converted to flag-height units as they
  // compile.
  ShapeCompiler compiler(art.aspect);
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    try {
      compiler.Compile(shapes[i], art.primitives);
    } catch (const EntryError& e) {
      const std::string type = shapes[i].is_object() && shapes[i].contains("type") ? shapes[i]["type"].dump() : "?";
      // Thrown again with the shape's place, counted from 1, and its type; ParseFlagBook puts the
      // document and the code in front.
      Fail("shape " + std::to_string(i + 1) + " (" + type + "): " + e.message);
    }
  }
  return art;
}

// True when the point (in flag heights) is inside the primitive; its bounds are tested first.
bool Covers(const FlagPrimitive& p, float x, float y) {
  // Half-open, so that of two boxes sharing an edge just one claims a point on it.
  if (x < p.x0 || x >= p.x1 || y < p.y0 || y >= p.y1) return false;
  switch (p.kind) {
    case Kind::kBox:
      return true;
    case Kind::kPolygon: {
      bool inside = false;
      const std::size_t n = p.points.size();
      for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2& a = p.points[i];
        const Vec2& b = p.points[j];
        // Each edge crossed to the right of the point flips `inside`. The first test passes over
        // edges that do not cross the height y, horizontal ones included, so b.y - a.y is not zero
        // in the division. An area that the outline encloses twice counts as outside.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
      }
      return inside;
    }
    case Kind::kDisc: {
      const float dx = (x - p.a[0]) / p.a[4], dy = y - p.a[1];
      const float d2 = dx * dx + dy * dy;
      return d2 <= p.a[2] * p.a[2] && d2 >= p.a[3] * p.a[3];
    }
    case Kind::kCrescent: {
      const float dx = x - p.a[0], dy = y - p.a[1];
      const float cx = x - p.a[3], cy = y - p.a[4];
      return dx * dx + dy * dy <= p.a[2] * p.a[2] && cx * cx + cy * cy > p.a[5] * p.a[5];
    }
    case Kind::kStrip:
      // The normal has length 1, so the dot product is the distance from the line.
      return std::fabs((x - p.a[0]) * p.a[2] + (y - p.a[1]) * p.a[3]) <= p.a[4];
    case Kind::kCapsule: {
      const float ex = p.a[2] - p.a[0], ey = p.a[3] - p.a[1];
      const float wx = x - p.a[0], wy = y - p.a[1];
      const float len2 = ex * ex + ey * ey;
      // Place of the nearest point along the segment; holding it to 0..1 is what rounds the ends.
      // Equal ends would divide by zero and are treated as a single point.
      const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
      const float dx = wx - ex * t, dy = wy - ey * t;
      return dx * dx + dy * dy <= p.a[4] * p.a[4];
    }
  }
  return false;
}

// Measures to the segment, not to its endless line: from (5, 4) to the segment (0, 0)-(2, 0) the
// nearest point is the end (2, 0), so the result is 5.
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
  const float ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
  const float len2 = ex * ex + ey * ey;
  const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
  const float dx = wx - ex * t, dy = wy - ey * t;
  return std::sqrt(dx * dx + dy * dy);
}

// In DrawFlag kWhole ends the search for further primitives and kPart sends the pixel to
// supersampling, so a doubtful pixel must be kPart, not kWhole.
enum class Cover : std::uint8_t { kNone, kWhole, kPart };

// How the primitive covers the pixel centred on (x, y) with half sides halfW and halfH and half
// diagonal `reach`; an undecided answer only costs supersampling, so the tests may be loose.
Cover Classify(const FlagPrimitive& p, float x, float y, float halfW, float halfH, float reach) {
  // Bounds that merely touch the pixel's side do not overlap it and count as no cover.
  if (p.x1 <= x - halfW || p.x0 >= x + halfW || p.y1 <= y - halfH || p.y0 >= y + halfH) return Cover::kNone;
  const bool boundsHoldPixel = p.x0 <= x - halfW && p.x1 >= x + halfW && p.y0 <= y - halfH && p.y1 >= y + halfH;
  // Inside the shape by more than the pixel's reach and inside the bounds: whole.
  const auto decide = [&](float inside) {
    // Deeper inside than half the pixel's diagonal, the shape's edge cannot reach the pixel, but
    // the bounds may still clip it, so both are asked for.
    if (inside >= reach && boundsHoldPixel) return Cover::kWhole;
    if (inside <= -reach) return Cover::kNone;
    return Cover::kPart;
  };
  switch (p.kind) {
    case Kind::kBox:
      return boundsHoldPixel ? Cover::kWhole : Cover::kPart;
    case Kind::kPolygon: {
      float nearest = kUnlimited;
      const std::size_t n = p.points.size();
      for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        nearest = std::min(nearest, SegmentDistance(x, y, p.points[j].x, p.points[j].y, p.points[i].x, p.points[i].y));
      }
      return decide(Covers(p, x, y) ? nearest : -nearest);
    }
    case Kind::kDisc: {
      // Ellipses are measured in their stretched frame, where the pixel reaches further.
      const float stretch = std::max(1.0f, 1.0f / p.a[4]);
      const float dx = (x - p.a[0]) / p.a[4], dy = y - p.a[1];
      const float d = std::sqrt(dx * dx + dy * dy);
      // The nearer of the rim and the hole decides. With a hole of 0 the value at the centre is 0,
      // so pixels there come out as kPart and are sampled.
      return decide(std::min(p.a[2] - d, d - p.a[3]) / stretch);
    }
    case Kind::kCrescent: {
      const float d = std::hypot(x - p.a[0], y - p.a[1]);
      const float cut = std::hypot(x - p.a[3], y - p.a[4]);
      return decide(std::min(p.a[2] - d, cut - p.a[5]));
    }
    case Kind::kStrip:
      return decide(p.a[4] - std::fabs((x - p.a[0]) * p.a[2] + (y - p.a[1]) * p.a[3]));
    case Kind::kCapsule:
      return decide(p.a[4] - SegmentDistance(x, y, p.a[0], p.a[1], p.a[2], p.a[3]));
  }
  return Cover::kPart;
}

// A plain globe for when the data has no world picture.
FlagArt FallbackGlobe() {
  FlagArt art;
  art.code = "WORLD";
  art.aspect = 1.5f;
  FlagPrimitive rim;
  rim.kind = Kind::kDisc;
  rim.rgba = PackRgba(0x1B, 0x4F, 0x8A);
  rim.a[0] = 0.75f;
  rim.a[1] = 0.5f;
  rim.a[2] = 0.46f;
  // Covers and Classify divide by this ratio of the radii, so a disc built by hand must set it.
  rim.a[4] = 1;
  SetBounds(rim, {0.29f, 0.04f, 1.21f, 0.96f});
  // The sea keeps the bounds of the larger rim; loose bounds do no harm here, as the disc test
  // still decides.
  FlagPrimitive sea = rim;
  sea.rgba = PackRgba(0x3A, 0x8D, 0xDE);
  sea.a[2] = 0.42f;
  // The order is the paint order: the sea lies on top and leaves a ring 0.04 flag heights wide.
  art.primitives = {rim, sea};
  return art;
}

// Puts the sprite into Assets<Sprite> as "flag/" plus the code, so it can be found by name.
// Several sprites may share one texture and differ in `rect`.
std::shared_ptr<Sprite> RegisterSprite(const std::string& code, std::shared_ptr<Texture> texture, const Rect& rect) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "flag/" + code;
  sprite->texture = std::move(texture);
  sprite->rect = rect;
  Assets<Sprite>::Put(sprite->name, sprite);
  return sprite;
}

void LogErrors(const FlagBook& book) {
  for (const std::string& e : book.errors) Log("flags: " + e);
}

}  // namespace

const FlagArt* FlagBook::Find(std::string_view code) const {
  // A binary search, so `flags` must be sorted by code, as ParseFlagBook leaves it. The pointer
  // goes into that vector and is good until the vector changes.
  auto it = std::lower_bound(flags.begin(), flags.end(), code,
                             [](const FlagArt& a, std::string_view c) { return a.code < c; });
  return it != flags.end() && it->code == code ? &*it : nullptr;
}

// Works in three passes: read the entries, sort them by code, resolve the repeats. Resolving waits
// for the sort because Find needs it, and for the last document because a target may be defined
// after its repeat.
FlagBook ParseFlagBook(const std::vector<std::pair<std::string, std::string>>& documents) {
  FlagBook book;
  std::map<std::string, std::string> seenIn;
  for (const auto& [source, text] : documents) {
    Json doc;
    std::string error;
    if (!ParseJson(text, doc, error)) {
      book.errors.push_back(source + ": " + error);
      continue;
    }
    if (!doc.is_array()) {
      book.errors.push_back(source + ": not a JSON list of flags");
      continue;
    }
    for (std::size_t i = 0; i < doc.size(); ++i) {
      const Json& entry = doc[i];
      // The place in the list names the entry in messages until a code can be read from it.
      std::string code = "entry " + std::to_string(i + 1);
      if (entry.is_object() && entry.contains("code") && entry["code"].is_string())
        code = entry["code"].get<std::string>();
      try {
        if (!entry.is_object()) Fail("expected an object, not " + Describe(entry));
        if (!ValidCode(code)) Fail("the code must be two capital letters or WORLD");
        // The first definition wins. A code is recorded after its entry has parsed, so a failed
        // entry does not block a later one with the same code.
        if (auto it = seenIn.find(code); it != seenIn.end()) Fail("the code is already defined in " + it->second);
        FlagArt art = ParseEntry(entry);
        seenIn[code] = source;
        book.flags.push_back(std::move(art));
      } catch (const EntryError& e) {
        book.errors.push_back(source + ": " + code + ": " + e.message);
      }
    }
  }
  std::sort(book.flags.begin(), book.flags.end(), [](const FlagArt& a, const FlagArt& b) { return a.code < b.code; });
  // A repeated picture takes its target's drawing; it may not point at another repeat.
  std::vector<std::string> broken;
  for (FlagArt& art : book.flags) {
    if (art.sameAs.empty()) continue;
    const FlagArt* target = book.Find(art.sameAs);
    // A target has to be among the flags MakeFlagSprites draws into its atlas, which leaves out
    // repeats and WORLD. Refusing chains also means that the order of this loop does not matter.
    if (!target || !target->sameAs.empty() || target->code == "WORLD") {
      book.errors.push_back(seenIn[art.code] + ": " + art.code + ": \"as\" must name a drawn flag, not \"" +
                            art.sameAs + "\"");
      // Erasing waits until the loop is done, since it would shift the vector being walked.
      broken.push_back(art.code);
      continue;
    }
    // sameAs stays set, so MakeFlagSprites still shares the target's sprite, while the copied
    // drawing lets DrawFlag paint the repeat by itself.
    art.aspect = target->aspect;
    art.primitives = target->primitives;
  }
  // Erasing keeps the order of the rest, so Find still works on the finished book.
  std::erase_if(book.flags,
                [&](const FlagArt& a) { return std::find(broken.begin(), broken.end(), a.code) != broken.end(); });
  return book;
}

FlagBook LoadFlagBook(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // The error_code forms do not throw: a missing folder ends the loop at once and is reported
  // below as "no flag data".
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".json") files.push_back(it->path());
  }
  // Directory order is unspecified; sorting settles which document is read first, and so which of
  // two definitions of a code is kept.
  std::sort(files.begin(), files.end());
  std::vector<std::pair<std::string, std::string>> documents;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    documents.emplace_back(file.filename().string(), text.str());
  }
  FlagBook book = ParseFlagBook(documents);
  if (files.empty()) book.errors.push_back("no flag data in " + folder.string());
  return book;
}

std::vector<std::string> CheckFlagBook(const FlagBook& book, const std::vector<std::string>& requiredCodes) {
  std::vector<std::string> problems = book.errors;
  for (const std::string& code : requiredCodes) {
    // A required flag whose entry failed can appear twice, with its reading error and as missing.
    if (!book.Find(code)) problems.push_back(code + ": no flag");
  }
  if (!book.Find("WORLD")) problems.push_back("WORLD: no world picture");
  return problems;
}

// Clears the cell, fits the flag into it and works out each pixel from the topmost primitive down.
// Pixels are four bytes, red, green, blue and alpha. Primitives count as opaque: the top byte of
// their `rgba` is not read.
void DrawFlag(const FlagArt& art, Texture& target, int x, int y, int width, int height) {
  VT_ASSERT(width > 0 && height > 0 && x >= 0 && y >= 0 && x + width <= target.width() && y + height <= target.height(),
            "a flag's cell must lie inside its texture");
  std::vector<std::uint8_t>& pixels = target.pixels();
  const auto at = [&](int px, int py) {
    return (static_cast<std::size_t>(py) * static_cast<std::size_t>(target.width()) + static_cast<std::size_t>(px)) * 4;
  };
  // The whole cell is cleared because pixels outside the flag are skipped below and would keep
  // their old contents.
  for (int py = y; py < y + height; ++py)
    std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(at(x, py)), width * 4, 0);

  // The flag's own rectangle, whole pixels, centred in the cell at the flag's aspect.
  int rw = width, rh = static_cast<int>(std::lround(width / art.aspect));
  if (rh > height) {
    rh = height;
    rw = std::clamp(static_cast<int>(std::lround(height * art.aspect)), 1, width);
  }
  // A wide flag in a tiny cell can round to height 0, which would divide by zero just below.
  rh = std::max(rh, 1);
  const int rx = x + (width - rw) / 2, ry = y + (height - rh) / 2;
  // Flag heights per pixel along each side, which take pixel positions to the units of the
  // primitives.
  const float toX = art.aspect / rw, toY = 1.0f / rh;

  const float scale = height / kReferenceCellHeight;
  // The cap at half of either side keeps the straight parts, halfW - corner and halfH - corner,
  // from going negative.
  const float corner = std::min({kCornerRadius * scale, rw / 2.0f, rh / 2.0f});
  const float rim = std::max(0.75f, kRimWidth * scale);
  const float halfW = rw / 2.0f, halfH = rh / 2.0f;
  // Signed distance in pixels from the rounded rectangle's edge, negative inside.
  const auto edgeDistance = [&](float px, float py) {
    // In a 64 by 32 flag with corner 3, the first pixel centre of a middle row has qx = 31.5 - 29
    // = 2.5 and so lies at 2.5 - 3 = -0.5. The corner pixel has 2.5 on both axes, about 3.54 - 3 =
    // 0.54, and is outside.
    const float qx = std::fabs(px - rx - halfW) - (halfW - corner);
    const float qy = std::fabs(py - ry - halfH) - (halfH - corner);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - corner;
  };

  // Half the pixel's diagonal in flag heights, the margin Classify needs to decide for a whole
  // pixel.
  const float reach = std::sqrt(toX * toX + toY * toY) / 2;
  // Kept outside the loops so that its memory is reused from pixel to pixel.
  std::vector<const FlagPrimitive*> candidates;
  candidates.reserve(art.primitives.size());
  constexpr int kSamples = kSamplesPerSide * kSamplesPerSide;
  for (int py = ry; py < ry + rh; ++py) {
    for (int px = rx; px < rx + rw; ++px) {
      const float u0 = (px - rx) * toX, u1 = (px + 1 - rx) * toX;
      const float v0 = (py - ry) * toY, v1 = (py + 1 - ry) * toY;
      // Only the primitives that may show in this pixel, topmost first, down to one that covers it whole.
      candidates.clear();
      bool covered = false;
      // Walks backwards because later primitives lie on top; whatever is under one that covers the
      // pixel whole cannot show.
      for (auto it = art.primitives.rbegin(); it != art.primitives.rend(); ++it) {
        const Cover cover = Classify(*it, (u0 + u1) / 2, (v0 + v1) / 2, toX / 2, toY / 2, reach);
        if (cover == Cover::kNone) continue;
        candidates.push_back(&*it);
        if (cover == Cover::kWhole) {
          covered = true;
          break;
        }
      }
      // The rounded edge and its rim, measured from the pixel's centre: exact along the sides,
      // close enough round the corners.
      const float d = edgeDistance(px + 0.5f, py + 0.5f);
      // Share of the pixel inside the edge, which is taken as a straight cut: 1 from half a pixel
      // inside, 0 from half a pixel outside.
      const float inside = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (inside <= 0) continue;
      // Length of the pixel's span, d - 0.5 to d + 0.5, that falls in the rim's span, -rim to 0.
      // With a rim of 1, the outermost pixel at d = -0.5 gets 1 and the next, at -1.5, gets 0.
      const float rimPart = std::max(0.0f, std::min(d + 0.5f, 0.0f) - std::max(d - 0.5f, -rim));
      // Relates the rim to the visible part of the pixel; the check above has ruled out a division
      // by zero.
      const float darken = kRimDarkening * rimPart / inside;

      const std::size_t o = at(px, py);
      float red = 0, green = 0, blue = 0, coverage = 1;
      // A single primitive fills the pixel, so sampling would return its colour for all 16
      // samples; the rim and the edge may still change it.
      if (covered && candidates.size() == 1) {
        const std::uint32_t c = candidates[0]->rgba;
        if (inside >= 1 && darken <= 0) {
          pixels[o] = c & 255;
          pixels[o + 1] = (c >> 8) & 255;
          pixels[o + 2] = (c >> 16) & 255;
          pixels[o + 3] = 255;
          continue;
        }
        red = static_cast<float>(c & 255);
        green = static_cast<float>((c >> 8) & 255);
        blue = static_cast<float>((c >> 16) & 255);
      } else {
        int r = 0, g = 0, b = 0, hits = 0;
        for (int sy = 0; sy < kSamplesPerSide; ++sy) {
          const float v = (py + (sy + 0.5f) / kSamplesPerSide - ry) * toY;
          for (int sx = 0; sx < kSamplesPerSide; ++sx) {
            const float u = (px + (sx + 0.5f) / kSamplesPerSide - rx) * toX;
            // The list runs from the top down, so the first hit is the colour that shows at this
            // sample.
            for (const FlagPrimitive* p : candidates) {
              if (Covers(*p, u, v)) {
                r += p->rgba & 255;
                g += (p->rgba >> 8) & 255;
                b += (p->rgba >> 16) & 255;
                ++hits;
                break;
              }
            }
          }
        }
        // No sample was hit, so the pixel stays transparent, as the clearing left it.
        if (hits == 0) continue;
        // Averaged over the hits, not over all samples, since the alpha carries the coverage: with
        // 8 of 16 samples on red the pixel is full red at half alpha, not dark red.
        red = static_cast<float>(r) / hits;
        green = static_cast<float>(g) / hits;
        blue = static_cast<float>(b) / hits;
        coverage = static_cast<float>(hits) / kSamples;
      }
      // Adding 0.5 before the cast rounds to nearest, and clamping first keeps 255.5 from passing
      // 255.
      const auto channel = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
      pixels[o] = channel(red + (kRimRed - red) * darken);
      pixels[o + 1] = channel(green + (kRimGreen - green) * darken);
      pixels[o + 2] = channel(blue + (kRimBlue - blue) * darken);
      pixels[o + 3] = channel(255 * coverage * inside);
    }
  }
  target.MarkChanged();
}

// Draws the flags that are neither repeats nor WORLD into one atlas and returns an item per code
// in the book's order, repeats included. The book's repeats must be resolved, as ParseFlagBook
// leaves them: sprites.at throws on a target that was not drawn.
std::vector<ListSpriteFlags> MakeFlagSprites(const FlagBook& book, int width, int height) {
  VT_ASSERT(width > 0 && height > 0, "flag sprites need a size");
  std::vector<const FlagArt*> drawn;
  for (const FlagArt& art : book.flags) {
    if (art.sameAs.empty() && art.code != "WORLD") drawn.push_back(&art);
  }
  std::vector<ListSpriteFlags> list;
  if (drawn.empty()) return list;

  const int cellW = width + 2 * kAtlasGutter, cellH = height + 2 * kAtlasGutter;
  const int columns = std::min(kAtlasColumns, static_cast<int>(drawn.size()));
  // Division rounding up: 35 flags in 16 columns take (35 + 15) / 16 = 3 rows. Fewer than 16 flags
  // make a single, narrower row.
  const int rows = (static_cast<int>(drawn.size()) + columns - 1) / columns;
  auto atlas = std::make_shared<Texture>(columns * cellW, rows * cellH);
  atlas->name = "flag/atlas";
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    // With cells for flags of 64 by 42, flag 17 is in column 1 of row 1 and starts at x = 66 + 1 =
    // 67 and y = 44 + 1 = 45.
    const int cx = static_cast<int>(i) % columns * cellW + kAtlasGutter;
    const int cy = static_cast<int>(i) / columns * cellH + kAtlasGutter;
    DrawFlag(*drawn[i], *atlas, cx, cy, width, height);
    const Rect rect{static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(width),
                    static_cast<float>(height)};
    sprites[drawn[i]->code] = RegisterSprite(drawn[i]->code, atlas, rect);
  }
  Assets<Texture>::Put(atlas->name, atlas);

  list.reserve(book.flags.size());
  for (const FlagArt& art : book.flags) {
    if (art.code == "WORLD") continue;
    const std::string name = "flag/" + art.code;
    if (!art.sameAs.empty()) {
      // A repeated picture shares its target's sprite under its own name.
      auto sprite = sprites.at(art.sameAs);
      // The sprite's own name remains that of the target, so the reference below is given the
      // repeat's name explicitly.
      Assets<Sprite>::Put(name, sprite);
      list.emplace_back(art.code, AssetRef<Sprite>(sprite, name));
    } else {
      list.emplace_back(art.code, AssetRef<Sprite>(sprites.at(art.code), name));
    }
  }
  return list;
}

std::vector<ListSpriteFlags> MakeFlagSprites(int width, int height) {
  const FlagBook book = LoadFlagBook();
  // Bad entries are reported and skipped; the flags that did parse are still drawn.
  LogErrors(book);
  return MakeFlagSprites(book, width, height);
}

// Draws the WORLD entry of the book, or the plain globe, into a texture of its own, filling it
// without a gutter.
AssetRef<Sprite> MakeWorldSprite(const FlagBook& book, int width, int height) {
  VT_ASSERT(width > 0 && height > 0, "the world picture needs a size");
  const FlagArt* world = book.Find("WORLD");
  // Held by value, so that the drawing lives until DrawFlag has read it.
  const FlagArt fallback = world ? FlagArt() : FallbackGlobe();
  if (!world) Log("flags: no world picture in the data; drawing a plain globe");
  auto texture = std::make_shared<Texture>(width, height);
  texture->name = "flag/WORLD";
  DrawFlag(world ? *world : fallback, *texture, 0, 0, width, height);
  // Texture and sprite carry the same name, one in Assets<Texture> and the other in
  // Assets<Sprite>.
  Assets<Texture>::Put(texture->name, texture);
  auto sprite = RegisterSprite("WORLD", texture, {0, 0, static_cast<float>(width), static_cast<float>(height)});
  return AssetRef<Sprite>(sprite, sprite->name);
}

// Loads the data by itself, so it does not depend on MakeFlagSprites having run.
AssetRef<Sprite> MakeWorldSprite(int width, int height) {
  const FlagBook book = LoadFlagBook();
  return MakeWorldSprite(book, width, height);
}

}  // namespace vt
