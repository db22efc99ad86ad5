#include "engine/anim/rig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vt {

const std::vector<RigBone>& RigBones() {
  static const std::vector<RigBone> bones = {
      {"Hips", nullptr},           {"Spine", "Hips"},          {"Chest", "Spine"},       {"Neck", "Chest"},
      {"Head", "Neck"},            {"LeftArm", "Chest"},       {"LeftForeArm", "LeftArm"}, {"LeftHand", "LeftForeArm"},
      {"RightArm", "Chest"},       {"RightForeArm", "RightArm"}, {"RightHand", "RightForeArm"},
      {"LeftUpLeg", "Hips"},       {"LeftLeg", "LeftUpLeg"},   {"LeftFoot", "LeftLeg"},
      {"RightUpLeg", "Hips"},      {"RightLeg", "RightUpLeg"}, {"RightFoot", "RightLeg"},
  };
  return bones;
}

const std::vector<RigBone>& RigAttachments() {
  static const std::vector<RigBone> points = {
      {"BackPack", "Chest"}, {"HandRight", "RightHand"}, {"LeftFootTip", "LeftFoot"},
      {"RightFootTip", "RightFoot"}, {"Board", nullptr},
  };
  return points;
}

void RigLook::Reflect(FieldVisitor& v) {
  v.Field("name", name);
  v.Field("comment", comment);
  v.Field("scale", scale);
  v.Field("headSize", headSize);
  v.Field("bodyWidth", bodyWidth);
  v.Field("bodyHeight", bodyHeight);
  v.Field("bodyDepth", bodyDepth);
  v.Field("belly", belly);
  v.Field("legLength", legLength);
  v.Field("legWidth", legWidth);
  v.Field("armLength", armLength);
  v.Field("armWidth", armWidth);
  v.Field("skin", skin);
  v.Field("hairColor", hairColor);
  v.Field("top", top);
  v.Field("accent", accent);
  v.Field("bottom", bottom);
  v.Field("shoes", shoes);
  v.Field("soles", soles);
  v.Field("headwearColor", headwearColor);
  v.Field("eyes", eyes);
  v.Field("hair", hair);
  v.Field("headwear", headwear);
  v.Field("accessories", accessories);
  v.Field("shortSleeves", shortSleeves);
  v.Field("shorts", shorts);
  v.Field("clips", clips);
}

namespace {
class LookContext : public LoadContext {
 public:
  explicit LookContext(std::vector<std::string>& errors) : errors_(errors) {}
  void Error(const std::string& message) override {
    errors_.push_back((fieldPath.empty() ? "" : fieldPath + ": ") + message);
  }
  void DeferReference(const std::string&, std::function<void(SceneObject*)>) override {
    Error("a rig has no references");
  }

 private:
  std::vector<std::string>& errors_;
};

bool OneOf(const std::string& value, std::initializer_list<const char*> allowed) {
  for (const char* a : allowed)
    if (value == a) return true;
  return false;
}

double Tidy(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0 + 0.0; }

Json V3(const Vec3& v) { return Json::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)}); }

std::string Hex(const Color& c) {
  auto b = [](float f) { return static_cast<unsigned>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", b(c.r), b(c.g), b(c.b));
  return buf;
}

Color Shade(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Json Node(const std::string& name, const Vec3& position) {
  Json j = Json::object();
  j["name"] = name;
  if (position != Vec3(0)) j["position"] = V3(position);
  return j;
}

void AddChild(Json& parent, Json child) {
  if (!parent.contains("children")) parent["children"] = Json::array();
  parent["children"].push_back(std::move(child));
}

// One coloured primitive, centred at `position` in its bone, `size` across.
struct Part {
  const char* mesh = "primitive/bevel_box";
  Vec3 position{0};
  Vec3 size{1};
  Color color;
  Vec3 rotation{0};
  bool glow = false;
};

void AddPart(Json& bone, const std::string& name, const Part& p) {
  Json j = Node(name, p.position);
  if (p.rotation != Vec3(0)) j["rotation"] = V3(p.rotation);
  j["scale"] = V3(p.size);
  Json mr = {{"type", "MeshRenderer"}, {"mesh", p.mesh}, {"color", Hex(p.color)}};
  if (p.glow) mr["emissive"] = Hex(p.color);
  j["components"] = Json::array({std::move(mr)});
  AddChild(bone, std::move(j));
}

bool Has(const RigLook& s, const char* accessory) {
  return std::find(s.accessories.begin(), s.accessories.end(), accessory) != s.accessories.end();
}

constexpr const char* kBox = "primitive/box";
constexpr const char* kBevel = "primitive/bevel_box";
constexpr const char* kSphere = "primitive/sphere";
constexpr const char* kCylinder = "primitive/cylinder";
constexpr const char* kCapsule = "primitive/capsule";

// Lengths of one rig, all already multiplied by the description's scale.
struct Dims {
  float k, head, bw, bh, bd, belly, leg, lw, arm, aw;
  float foot, upLeg, lowLeg, hipY, upArm, foreArm;
};

Dims Measure(const RigLook& s) {
  Dims d{};
  d.k = s.scale;
  d.head = s.headSize * d.k;
  d.bw = s.bodyWidth * d.k;
  d.bh = s.bodyHeight * d.k;
  d.bd = s.bodyDepth * d.k;
  d.belly = s.belly * d.k;
  d.leg = s.legLength * d.k;
  d.lw = s.legWidth * d.k;
  d.arm = s.armLength * d.k;
  d.aw = s.armWidth * d.k;
  d.foot = 0.14f * d.k;
  d.upLeg = (d.leg - d.foot) * 0.52f;
  d.lowLeg = (d.leg - d.foot) * 0.48f;
  d.hipY = d.leg + 0.06f * d.k;
  d.upArm = d.arm * 0.52f;
  d.foreArm = d.arm * 0.48f;
  return d;
}

Json MakeLeg(const RigLook& s, const Dims& d, bool left) {
  const char* side = left ? "Left" : "Right";
  const char* tag = left ? "L" : "R";
  const float x = (left ? -1 : 1) * d.bw * 0.25f;
  Json up = Node(std::string(side) + "UpLeg", {x, -0.06f * d.k, 0});
  AddPart(up, std::string("Thigh") + tag, {kBevel, {0, -d.upLeg * 0.5f, 0}, {d.lw, d.upLeg + 0.06f * d.k, d.lw * 1.05f}, s.bottom});
  Json low = Node(std::string(side) + "Leg", {0, -d.upLeg, 0});
  const Color shin = s.shorts ? s.skin : s.bottom;
  AddPart(low, std::string("Shin") + tag, {kBevel, {0, -d.lowLeg * 0.5f, 0}, {d.lw * 0.9f, d.lowLeg + 0.04f * d.k, d.lw * 0.92f}, shin});
  if (s.shorts)
    AddPart(low, std::string("Sock") + tag, {kCylinder, {0, -d.lowLeg + 0.05f * d.k, 0}, {d.lw * 0.95f, 0.1f * d.k, d.lw * 0.95f}, s.accent});
  Json foot = Node(std::string(side) + "Foot", {0, -d.lowLeg, 0});
  const float toe = d.lw * 0.35f;
  AddPart(foot, std::string("Shoe") + tag, {kBevel, {0, -d.foot * 0.45f, toe}, {d.lw * 1.18f, d.foot * 0.9f, d.lw * 1.95f}, s.shoes});
  AddPart(foot, std::string("Sole") + tag,
          {kBox, {0, -d.foot + 0.025f * d.k, toe}, {d.lw * 1.22f, 0.05f * d.k, d.lw * 2.0f}, s.soles});
  AddPart(foot, std::string("Lace") + tag,
          {kBox, {0, -d.foot * 0.1f, toe + d.lw * 0.45f}, {d.lw * 0.7f, 0.03f * d.k, d.lw * 0.5f}, s.accent});
  AddChild(foot, Node(std::string(side) + "FootTip", {0, -d.foot, toe}));
  AddChild(low, std::move(foot));
  AddChild(up, std::move(low));
  return up;
}

Json MakeArm(const RigLook& s, const Dims& d, bool left) {
  const char* side = left ? "Left" : "Right";
  const char* tag = left ? "L" : "R";
  const float sign = left ? -1.0f : 1.0f;
  Json arm = Node(std::string(side) + "Arm", {sign * (d.bw * 0.5f + d.aw * 0.45f), d.bh * 0.36f, 0});
  AddPart(arm, std::string("Shoulder") + tag, {kSphere, {0, -0.02f * d.k, 0}, Vec3(d.aw * 1.3f), s.top});
  AddPart(arm, std::string("UpperArm") + tag, {kBevel, {0, -d.upArm * 0.5f, 0}, {d.aw, d.upArm + 0.04f * d.k, d.aw}, s.top});
  Json fore = Node(std::string(side) + "ForeArm", {0, -d.upArm, 0});
  const Color sleeve = s.shortSleeves ? s.skin : s.top;
  AddPart(fore, std::string("ForeArm") + tag, {kBevel, {0, -d.foreArm * 0.5f, 0}, {d.aw * 0.9f, d.foreArm, d.aw * 0.9f}, sleeve});
  if (!s.shortSleeves)
    AddPart(fore, std::string("Cuff") + tag, {kBox, {0, -d.foreArm + 0.03f * d.k, 0}, {d.aw * 0.98f, 0.06f * d.k, d.aw * 0.98f}, s.accent});
  if (left && Has(s, "watch"))
    AddPart(fore, "Watch", {kBox, {0, -d.foreArm * 0.8f, 0}, {d.aw * 1.0f, 0.06f * d.k, d.aw * 1.0f}, s.accent});
  Json hand = Node(std::string(side) + "Hand", {0, -d.foreArm, 0});
  const Color handColor = Has(s, "gloves") ? s.accent : s.skin;
  AddPart(hand, std::string("Hand") + tag, {kBevel, {0, -0.07f * d.k, 0.01f * d.k}, {d.aw * 1.15f, 0.16f * d.k, d.aw * 1.1f}, handColor});
  if (!left) {
    Json grip = Node("HandRight", {0, -0.1f * d.k, 0.02f * d.k});
    if (Has(s, "torch")) {
      AddPart(grip, "TorchHandle", {kCylinder, {0, 0, 0.08f * d.k}, {0.09f * d.k, 0.36f * d.k, 0.09f * d.k}, {0.25f, 0.25f, 0.28f, 1}, {90, 0, 0}});
      AddPart(grip, "TorchHead", {kCylinder, {0, 0, 0.3f * d.k}, {0.17f * d.k, 0.12f * d.k, 0.17f * d.k}, {0.35f, 0.35f, 0.38f, 1}, {90, 0, 0}});
      AddPart(grip, "TorchLight", {kCylinder, {0, 0, 0.365f * d.k}, {0.13f * d.k, 0.02f * d.k, 0.13f * d.k}, {1, 0.93f, 0.55f, 1}, {90, 0, 0}, true});
    }
    AddChild(hand, std::move(grip));
  }
  AddChild(fore, std::move(hand));
  AddChild(arm, std::move(fore));
  return arm;
}

void AddHair(Json& head, const RigLook& s, const Dims& d) {
  const float h = d.head;
  const Color c = s.hairColor;
  if (s.hair == "none") return;
  if (s.hair == "mohawk") {
    AddPart(head, "Mohawk", {kBevel, {0, h * 0.98f, -h * 0.05f}, {0.13f * d.k, h * 0.3f, h * 0.85f}, c});
    return;
  }
  AddPart(head, "HairTop", {kBevel, {0, h * 0.9f, -h * 0.03f}, {h * 1.07f, h * 0.24f, h * 0.97f}, c});
  AddPart(head, "HairBack", {kBevel, {0, h * 0.62f, -h * 0.42f}, {h * 1.07f, h * 0.6f, h * 0.2f}, c});
  AddPart(head, "Fringe", {kBevel, {h * 0.08f, h * 0.8f, h * 0.42f}, {h * 0.86f, h * 0.14f, h * 0.14f}, c, {0, 0, -6}});
  if (s.hair == "spiky") {
    for (int i = 0; i < 5; ++i) {
      const float x = (i - 2) * h * 0.2f;
      AddPart(head, "Spike" + std::to_string(i + 1),
              {kBevel, {x, h * 1.04f, -h * 0.05f + (i % 2) * h * 0.12f}, {0.16f * d.k, 0.2f * d.k, 0.16f * d.k}, c,
               {(i % 2) * 15.0f - 5, 0, 45}});
    }
  } else if (s.hair == "ponytail") {
    // Capsules are twice as tall as their scale.
    AddPart(head, "Ponytail", {kCapsule, {0, h * 0.55f, -h * 0.64f}, {0.2f * d.k, 0.25f * d.k, 0.2f * d.k}, c, {-30, 0, 0}});
    AddPart(head, "HairTie", {kCylinder, {0, h * 0.76f, -h * 0.56f}, {0.16f * d.k, 0.06f * d.k, 0.16f * d.k}, s.accent, {-30, 0, 0}});
  } else if (s.hair == "bun") {
    AddPart(head, "Bun", {kSphere, {0, h * 1.07f, -h * 0.18f}, Vec3(0.32f * d.k), c});
  } else if (s.hair == "long") {
    AddPart(head, "HairLong", {kBevel, {0, h * 0.32f, -h * 0.45f}, {h * 1.05f, h * 0.95f, 0.16f * d.k}, c});
    AddPart(head, "LockL", {kBevel, {-h * 0.52f, h * 0.45f, -h * 0.08f}, {0.1f * d.k, h * 0.72f, h * 0.55f}, c});
    AddPart(head, "LockR", {kBevel, {h * 0.52f, h * 0.45f, -h * 0.08f}, {0.1f * d.k, h * 0.72f, h * 0.55f}, c});
  }
}

void AddHeadwear(Json& head, const RigLook& s, const Dims& d) {
  const float h = d.head;
  const Color c = s.headwearColor;
  if (s.headwear == "cap" || s.headwear == "capBack") {
    const float dir = s.headwear == "cap" ? 1.0f : -1.0f;
    AddPart(head, "Cap", {kBevel, {0, h * 0.95f, 0}, {h * 1.1f, h * 0.3f, h * 1.02f}, c});
    AddPart(head, "CapBrim", {kBox, {0, h * 0.82f, dir * h * 0.62f}, {h * 0.9f, 0.05f * d.k, h * 0.42f}, Shade(c, 0.8f)});
    AddPart(head, "CapButton", {kSphere, {0, h * 1.11f, 0}, Vec3(0.09f * d.k), s.accent});
  } else if (s.headwear == "beanie") {
    AddPart(head, "Beanie", {kBevel, {0, h * 0.94f, 0}, {h * 1.1f, h * 0.42f, h * 1.04f}, c});
    AddPart(head, "BeanieFold", {kBevel, {0, h * 0.76f, 0}, {h * 1.15f, h * 0.13f, h * 1.08f}, s.accent});
    AddPart(head, "Pompom", {kSphere, {0, h * 1.2f, 0}, Vec3(0.17f * d.k), s.accent});
  } else if (s.headwear == "headband") {
    AddPart(head, "Headband", {kBox, {0, h * 0.76f, 0}, {h * 1.09f, 0.09f * d.k, h * 0.99f}, c});
    AddPart(head, "HeadbandKnot", {kBevel, {h * 0.2f, h * 0.74f, -h * 0.52f}, {0.1f * d.k, 0.2f * d.k, 0.05f * d.k}, c, {0, 0, 30}});
  } else if (s.headwear == "headphones") {
    AddPart(head, "PhonesBand", {kBevel, {0, h * 1.01f, 0}, {h * 1.16f, 0.07f * d.k, 0.11f * d.k}, Shade(c, 0.5f)});
    AddPart(head, "PhoneL", {kCylinder, {-h * 0.56f, h * 0.5f, 0}, {0.26f * d.k, 0.11f * d.k, 0.26f * d.k}, c, {0, 0, 90}});
    AddPart(head, "PhoneR", {kCylinder, {h * 0.56f, h * 0.5f, 0}, {0.26f * d.k, 0.11f * d.k, 0.26f * d.k}, c, {0, 0, 90}});
  } else if (s.headwear == "police") {
    AddPart(head, "PoliceCap", {kCylinder, {0, h * 1.0f, -h * 0.02f}, {h * 1.16f, h * 0.3f, h * 1.16f}, c});
    AddPart(head, "PoliceBand", {kCylinder, {0, h * 0.87f, 0}, {h * 1.06f, 0.09f * d.k, h * 1.06f}, {0.08f, 0.08f, 0.1f, 1}});
    AddPart(head, "PoliceVisor", {kBevel, {0, h * 0.83f, h * 0.56f}, {h * 0.82f, 0.05f * d.k, h * 0.36f}, {0.08f, 0.08f, 0.1f, 1}, {-8, 0, 0}});
    AddPart(head, "PoliceBadge", {kBevel, {0, h * 1.0f, h * 0.59f}, {0.14f * d.k, 0.14f * d.k, 0.04f * d.k}, {1, 0.8f, 0.2f, 1}, {0, 0, 45}, true});
  }
}

Json MakeHead(const RigLook& s, const Dims& d) {
  const float h = d.head;
  Json head = Node("Head", {0, 0.08f * d.k, 0});
  const float front = h * 0.45f;
  AddPart(head, "Skull", {kBevel, {0, h * 0.5f, 0}, {h, h * 0.94f, h * 0.9f}, s.skin});
  AddPart(head, "EarL", {kBevel, {-h * 0.5f, h * 0.46f, 0}, {0.08f * d.k, 0.15f * d.k, 0.11f * d.k}, Shade(s.skin, 0.95f)});
  AddPart(head, "EarR", {kBevel, {h * 0.5f, h * 0.46f, 0}, {0.08f * d.k, 0.15f * d.k, 0.11f * d.k}, Shade(s.skin, 0.95f)});
  // Big dark eyes with a glint read as friendly from behind-and-above and from the front.
  for (int i = 0; i < 2; ++i) {
    const float x = (i == 0 ? -1 : 1) * h * 0.19f;
    const char* tag = i == 0 ? "L" : "R";
    AddPart(head, std::string("Eye") + tag, {kBevel, {x, h * 0.5f, front}, {h * 0.12f, h * 0.19f, 0.05f * d.k}, s.eyes});
    AddPart(head, std::string("Glint") + tag, {kBox, {x + h * 0.025f, h * 0.55f, front + 0.02f * d.k}, {h * 0.045f, h * 0.06f, 0.02f * d.k}, {1, 1, 1, 1}});
    AddPart(head, std::string("Cheek") + tag,
            {kBox, {x * 1.55f, h * 0.33f, front}, {h * 0.13f, h * 0.06f, 0.03f * d.k}, {0.97f, 0.55f, 0.55f, 1}});
    AddPart(head, std::string("Brow") + tag,
            {kBox, {x, h * 0.67f, front + 0.01f * d.k}, {h * 0.16f, h * 0.035f, 0.03f * d.k}, Shade(s.hairColor, 0.9f), {0, 0, i == 0 ? -8.0f : 8.0f}});
  }
  AddPart(head, "Nose", {kSphere, {0, h * 0.38f, front + 0.02f * d.k}, Vec3(h * 0.12f), Shade(s.skin, 0.9f)});
  AddPart(head, "Mouth", {kBox, {0, h * 0.24f, front}, {h * 0.2f, h * 0.045f, 0.03f * d.k}, {0.55f, 0.18f, 0.2f, 1}});
  if (Has(s, "moustache"))
    AddPart(head, "Moustache", {kBevel, {0, h * 0.3f, front + 0.03f * d.k}, {h * 0.36f, h * 0.08f, 0.06f * d.k}, s.hairColor});
  if (Has(s, "glasses") || Has(s, "sunglasses")) {
    const bool sun = Has(s, "sunglasses");
    const Color frame = sun ? Color{0.05f, 0.05f, 0.08f, 1} : Color{0.15f, 0.15f, 0.2f, 1};
    const Vec3 lens = sun ? Vec3(h * 0.27f, h * 0.17f, 0.03f * d.k) : Vec3(h * 0.25f, h * 0.22f, 0.02f * d.k);
    AddPart(head, "GlassesL", {kBevel, {-h * 0.19f, h * 0.52f, front + 0.04f * d.k}, lens, frame});
    AddPart(head, "GlassesR", {kBevel, {h * 0.19f, h * 0.52f, front + 0.04f * d.k}, lens, frame});
    AddPart(head, "GlassesBridge", {kBox, {0, h * 0.56f, front + 0.04f * d.k}, {h * 0.14f, 0.03f * d.k, 0.02f * d.k}, frame});
  }
  AddHair(head, s, d);
  AddHeadwear(head, s, d);
  return head;
}
}  // namespace

bool ReadRigDescription(const Json& json, RigLook& look, std::vector<std::string>& errors) {
  const std::size_t before = errors.size();
  LookContext ctx(errors);
  LoadFields([&look](FieldVisitor& v) { look.Reflect(v); }, json, ctx);
  if (!OneOf(look.hair, {"none", "short", "spiky", "ponytail", "bun", "long", "mohawk"})) {
    errors.push_back("hair: unknown style \"" + look.hair + "\"");
    look.hair = "short";
  }
  if (!OneOf(look.headwear, {"none", "cap", "capBack", "beanie", "headband", "headphones", "police"})) {
    errors.push_back("headwear: unknown kind \"" + look.headwear + "\"");
    look.headwear = "none";
  }
  for (const std::string& a : look.accessories)
    if (!OneOf(a, {"backpack", "scarf", "glasses", "sunglasses", "moustache", "belt", "torch", "gloves", "watch", "stripes"}))
      errors.push_back("accessories: unknown \"" + a + "\"");
  // Proportions outside these ranges make broken figures, not characters.
  auto range = [&](float& v, float lo, float hi, const char* name) {
    if (!(v >= lo && v <= hi)) {
      errors.push_back(std::string(name) + ": must be within " + std::to_string(lo) + " and " + std::to_string(hi));
      v = std::clamp(std::isfinite(v) ? v : lo, lo, hi);
    }
  };
  range(look.scale, 0.3f, 3, "scale");
  range(look.headSize, 0.3f, 1.2f, "headSize");
  range(look.bodyWidth, 0.3f, 1.4f, "bodyWidth");
  range(look.bodyHeight, 0.3f, 1.2f, "bodyHeight");
  range(look.bodyDepth, 0.2f, 1, "bodyDepth");
  range(look.belly, 0, 0.5f, "belly");
  range(look.legLength, 0.4f, 1.6f, "legLength");
  range(look.legWidth, 0.1f, 0.5f, "legWidth");
  range(look.armLength, 0.3f, 1.2f, "armLength");
  range(look.armWidth, 0.08f, 0.4f, "armWidth");
  return errors.size() == before;
}

Json BuildRigPrefab(const RigLook& s) {
  const Dims d = Measure(s);
  Json root = Node(s.name, Vec3(0));
  if (!s.clips.empty()) {
    Json anim = {{"type", "Animation"}, {"clip", s.clips.front()}, {"clips", s.clips}};
    root["components"] = Json::array({std::move(anim)});
  }

  Json hips = Node("Hips", {0, d.hipY, 0});
  AddPart(hips, "Pelvis", {kBevel, {0, -0.02f * d.k, 0}, {d.bw * 0.9f, 0.24f * d.k, d.bd * 0.95f + d.belly * 0.5f}, s.bottom});
  if (Has(s, "belt")) {
    AddPart(hips, "Belt", {kBox, {0, 0.09f * d.k, 0}, {d.bw * 0.93f, 0.07f * d.k, d.bd * 0.98f + d.belly * 0.5f}, {0.12f, 0.1f, 0.1f, 1}});
    AddPart(hips, "Buckle", {kBox, {0, 0.09f * d.k, d.bd * 0.5f + d.belly * 0.25f}, {0.12f * d.k, 0.08f * d.k, 0.03f * d.k}, {1, 0.82f, 0.3f, 1}});
  }

  Json spine = Node("Spine", {0, 0.08f * d.k, 0});
  AddPart(spine, "Belly", {kBevel, {0, d.bh * 0.2f, d.belly * 0.3f}, {d.bw * 0.94f, d.bh * 0.48f, d.bd + d.belly}, s.top});
  Json chest = Node("Chest", {0, d.bh * 0.44f, 0});
  AddPart(chest, "Torso", {kBevel, {0, d.bh * 0.16f, 0}, {d.bw, d.bh * 0.62f, d.bd * 1.02f}, s.top});
  if (Has(s, "stripes")) {
    AddPart(chest, "StripeL", {kBox, {-d.bw * 0.28f, d.bh * 0.16f, 0}, {d.bw * 0.1f, d.bh * 0.63f, d.bd * 1.04f}, s.accent});
    AddPart(chest, "StripeR", {kBox, {d.bw * 0.28f, d.bh * 0.16f, 0}, {d.bw * 0.1f, d.bh * 0.63f, d.bd * 1.04f}, s.accent});
  } else {
    AddPart(chest, "Badge", {kCylinder, {0, d.bh * 0.2f, d.bd * 0.52f}, {d.bw * 0.3f, 0.03f * d.k, d.bw * 0.3f}, s.accent, {90, 0, 0}});
  }
  AddPart(chest, "Collar", {kBevel, {0, d.bh * 0.47f, 0}, {d.bw * 0.55f, 0.08f * d.k, d.bd * 0.75f}, s.accent});
  if (Has(s, "backpack")) {
    AddPart(chest, "Backpack", {kBevel, {0, d.bh * 0.08f, -d.bd * 0.5f - 0.13f * d.k}, {d.bw * 0.72f, d.bh * 0.78f, 0.26f * d.k}, s.accent});
    AddPart(chest, "BackpackFlap", {kBevel, {0, d.bh * 0.3f, -d.bd * 0.5f - 0.27f * d.k}, {d.bw * 0.6f, d.bh * 0.3f, 0.05f * d.k}, Shade(s.accent, 0.8f)});
    AddPart(chest, "StrapL", {kBox, {-d.bw * 0.25f, d.bh * 0.2f, d.bd * 0.52f}, {0.07f * d.k, d.bh * 0.6f, 0.03f * d.k}, Shade(s.accent, 0.8f)});
    AddPart(chest, "StrapR", {kBox, {d.bw * 0.25f, d.bh * 0.2f, d.bd * 0.52f}, {0.07f * d.k, d.bh * 0.6f, 0.03f * d.k}, Shade(s.accent, 0.8f)});
  }
  AddChild(chest, Node("BackPack", {0, d.bh * 0.12f, -d.bd * 0.5f}));

  Json neck = Node("Neck", {0, d.bh * 0.5f, 0});
  AddPart(neck, "NeckSkin", {kCylinder, {0, 0.03f * d.k, 0}, {0.22f * d.k, 0.14f * d.k, 0.22f * d.k}, s.skin});
  if (Has(s, "scarf")) {
    AddPart(neck, "Scarf", {kBevel, {0, 0.0f, 0}, {d.bw * 0.62f, 0.15f * d.k, d.bd * 0.85f}, s.accent});
    AddPart(chest, "ScarfTail", {kBevel, {d.bw * 0.18f, d.bh * 0.28f, d.bd * 0.54f}, {0.15f * d.k, d.bh * 0.42f, 0.06f * d.k}, s.accent, {0, 0, -8}});
  }
  AddChild(neck, MakeHead(s, d));
  AddChild(chest, std::move(neck));
  AddChild(chest, MakeArm(s, d, true));
  AddChild(chest, MakeArm(s, d, false));
  AddChild(spine, std::move(chest));
  AddChild(hips, std::move(spine));
  AddChild(hips, MakeLeg(s, d, true));
  AddChild(hips, MakeLeg(s, d, false));
  AddChild(root, std::move(hips));
  AddChild(root, Node("Board", Vec3(0)));
  return root;
}

}  // namespace vt
