/*
 * Reads a rig template from JSON into a tree of bones, attachments and parts, and turns that tree
 * plus a look into prefab JSON. FromJson reads the header before the nodes, because nodes are
 * checked against its colour slots, condition tags and named lengths. DefaultLook gives the
 * template's own values, ReadLook lays a character description over them, and BuildPrefab works
 * out the numbers and lengths and then walks the tree. Positions and sizes stay expressions until
 * that last step, so one template serves many proportions. Problems go to the error list and the
 * faulty piece is skipped, while the rest is still read.
 */
#include "engine/anim/rig.h"

#include "engine/scene/json_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>

namespace vt {

namespace {

// --- reading -----------------------------------------------------------------------------------

class Reader : public JsonReader {
 public:
  using JsonReader::JsonReader;

  /// A colour (as data files write them) into `out`; false, reported, when it is not one.
  bool ReadColor(const Json& value, Color& out, const std::string& path) const {
    // Passes the colour reader's messages on to this reader under the value's path. A colour
    // refers to no scene object, so deferred references are dropped.
    class Context : public LoadContext {
     public:
      Context(const Reader& r, std::string path) : r_(r), path_(std::move(path)) {}
      void Error(const std::string& message) override { r_.Error(path_, message); }
      void DeferReference(const std::string&, std::function<void(SceneObject*)>) override {}

     private:
      const Reader& r_;
      std::string path_;
    } ctx(*this, path);
    // A failed read shows as a rise in the error count. The work is done on a copy, so `out` keeps
    // its old colour in that case.
    const std::size_t before = errorCount();
    Color c = out;
    FieldTraits<Color>::FromJson(c, value, ctx);
    if (errorCount() != before) return false;
    out = c;
    return true;
  }

  /// A list of strings; false, reported, when it is not one.
  bool ReadStrings(const Json& value, std::vector<std::string>& out, const std::string& path) const {
    if (!value.is_array()) {
      Error(path, "expected a list of names");
      return false;
    }
    // Collected aside, so that a bad entry halfway leaves `out` as it was. An empty list is
    // accepted.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_string()) {
        Error(Child(path, i), "expected a name");
        return false;
      }
      names.push_back(value[i].get<std::string>());
    }
    out = std::move(names);
    return true;
  }
};

std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// --- arithmetic on lengths -----------------------------------------------------------------------

/// An expression in postfix order. Evaluated in float, in the order it is written, so that a
/// rig made from data measures exactly what the same arithmetic in code would.
struct Expr {
  // One step of the program: kNumber pushes `number`, kValue pushes the entry at index `value` of
  // the values given to Eval, and the others work on what is already on the stack.
  struct Op {
    enum Kind : std::uint8_t { kNumber, kValue, kAdd, kSub, kMul, kDiv, kNeg } kind;
    float number = 0;
    int value = 0;
  };
  std::vector<Op> ops;

  // Runs the ops on a small stack. "a - b * 2" is stored as a b 2 * -; with a = 5 and b = 1.5 the
  // stack goes 5, 1.5, 2, then 5, 3, then 2. There are no bounds checks here: ExprParser keeps
  // programs short enough for the stack, and `values` must hold each index that the ops name.
  float Eval(const std::vector<float>& values) const {
    float stack[32];
    int top = 0;
    for (const Op& op : ops) {
      switch (op.kind) {
        case Op::kNumber: stack[top++] = op.number; break;
        case Op::kValue: stack[top++] = values[static_cast<std::size_t>(op.value)]; break;
        case Op::kNeg: stack[top - 1] = -stack[top - 1]; break;
        default: {
          // The right operand was pushed last, so it comes off first; the result then overwrites
          // the left one in place.
          const float b = stack[--top];
          float& a = stack[top - 1];
          a = op.kind == Op::kAdd ? a + b : op.kind == Op::kSub ? a - b : op.kind == Op::kMul ? a * b : a / b;
        }
      }
    }
    // An expression with no ops counts as 0.
    return top == 1 ? stack[0] : 0.0f;
  }
};

// Recursive descent parser that emits postfix ops as it goes: Sum, then products, then Unary, then
// Primary. It serves for one Parse call, which moves the ops out, and it keeps only a view of the
// text and a reference to the names, so both must outlive it.
class ExprParser {
 public:
  ExprParser(std::string_view text, const std::map<std::string, int>& names) : text_(text), names_(names) {}

  /// False with `error` when the text is not an expression of known names.
  bool Parse(Expr& out, std::string& error) {
    // Trailing spaces are skipped before the test for the end of the text. Text left over after a
    // complete sum is an error of its own: "a b" reports unexpected "b".
    if (!Sum() || (Skip(), pos_ != text_.size())) {
      error = error_.empty() ? "unexpected \"" + std::string(text_.substr(pos_)) + "\"" : error_;
      return false;
    }
    if (depth_ > kMaxStack) {
      error = "too deep";
      return false;
    }
    out = std::move(expr_);
    return true;
  }

 private:
  // Kept below the 32 slots of the stack in Expr::Eval; raise them together.
  static constexpr int kMaxStack = 30;

  // Spaces are the one kind of blank accepted; a tab ends up as an error.
  void Skip() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  bool Eat(char c) {
    Skip();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  void Emit(Expr::Op::Kind kind) {
    expr_.ops.push_back({kind});
    // Counts ops, not stack slots in use. As an op pushes at most one value, this is an upper
    // bound on what Eval needs. Fifteen operands with fourteen operators make 29 and pass; sixteen
    // with fifteen make 31 and are refused.
    depth_ = std::max(depth_, static_cast<int>(expr_.ops.size()));
  }
  bool Sum() { return Binary(0); }
  /// Left-associative operators of one precedence level: 0 is + and -, 1 is * and /.
  bool Binary(int level) {
    // The symbols and kinds of a level are matched by position, so they must stay in the same
    // order.
    static constexpr struct {
      char symbol[2];
      Expr::Op::Kind kind[2];
    } kLevels[] = {{{'+', '-'}, {Expr::Op::kAdd, Expr::Op::kSub}}, {{'*', '/'}, {Expr::Op::kMul, Expr::Op::kDiv}}};
    const auto operand = [&] { return level == 0 ? Binary(1) : Unary(); };
    if (!operand()) return false;
    for (;;) {
      int which = -1;
      for (int i = 0; i < 2 && which < 0; ++i)
        if (Eat(kLevels[level].symbol[i])) which = i;
      if (which < 0) return true;
      if (!operand()) return false;
      // Emitted after its right operand and before the next operator is looked at, which makes the
      // level left-associative: "a - b - c" becomes a b - c -, that is (a - b) - c.
      Emit(kLevels[level].kind[which]);
    }
  }
  bool Unary() {
    // Each bracket and each minus sign passes through here again, so this bounds the recursion
    // while parsing, before the op count can be checked. The count is not restored on failure,
    // since a failure ends the whole parse.
    if (++nesting_ > kMaxStack) return Fail("too deep");
    bool ok;
    if (Eat('-')) {
      ok = Unary();
      if (ok) Emit(Expr::Op::kNeg);
    } else {
      ok = Primary();
    }
    --nesting_;
    return ok;
  }
  bool Primary() {
    Skip();
    if (Eat('(')) return Sum() && (Eat(')') || Fail("expected \")\""));
    const std::size_t start = pos_;
    // Numbers are tried first, so a name that begins with a digit cannot be used. from_chars
    // ignores the locale, so the decimal sign is a point everywhere.
    if (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.')) {
      float v = 0;
      auto [end, ec] = std::from_chars(text_.data() + pos_, text_.data() + text_.size(), v);
      if (ec != std::errc()) return Fail("a bad number");
      pos_ = static_cast<std::size_t>(end - text_.data());
      expr_.ops.push_back({Expr::Op::kNumber, v});
      return true;
    }
    while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) ++pos_;
    // Names are made of letters, digits and underscores. A length called "arm-len" could not be
    // reached, as it would be read as arm minus len.
    const std::string name(text_.substr(start, pos_ - start));
    auto it = names_.find(name);
    if (name.empty()) return Fail("expected a number, a length or \"(\"");
    if (it == names_.end()) return Fail("unknown length \"" + name + "\"");
    expr_.ops.push_back({Expr::Op::kValue, 0, it->second});
    return true;
  }
  // Returns false so that callers can fail in one statement; the first message is the one kept.
  bool Fail(std::string what) {
    if (error_.empty()) error_ = std::move(what);
    return false;
  }

  std::string_view text_;
  const std::map<std::string, int>& names_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  int nesting_ = 0;
  Expr expr_;
  std::string error_;
};

// --- writing the prefab ------------------------------------------------------------------------

double Tidy(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0 + 0.0; }

Json V3(const Vec3& v) { return Json::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)}); }

// Alpha is not written. The clamp keeps each channel to two digits even when a shade above 1 has
// brightened it: 0.8 * 1.5 = 1.2 gives FF.
std::string Hex(const Color& c) {
  auto b = [](float f) { return static_cast<unsigned>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", b(c.r), b(c.g), b(c.b));
  return buf;
}

Json MakeNode(const std::string& name, const Vec3& position) {
  Json j = Json::object();
  j["name"] = name;
  if (position != Vec3(0)) j["position"] = V3(position);
  return j;
}

void AddChild(Json& parent, Json child) {
  if (!parent.contains("children")) parent["children"] = Json::array();
  parent["children"].push_back(std::move(child));
}

}  // namespace

// --- the template --------------------------------------------------------------------------------

struct RigTemplate::Impl {
  struct Number {
    std::string name;
    float fallback = 0, min = 0, max = 0;
  };
  /// One "when" entry: any of `tags` holds (none, when negated).
  struct Condition {
    std::vector<std::string> tags;
    bool negated = false;
  };
  // A part's colour, left unresolved until Build so that a look can replace the slot's colour.
  // `shade` multiplies red, green and blue, and applies when `shaded` is set.
  struct ColorRef {
    int slot = -1;  // into colors, else `literal`
    Color literal{1, 1, 1, 1};
    float shade = 1;
    bool shaded = false;
  };
  struct Node {
    // The order must match the `kinds` array in ReadNodes, whose index is cast to this type.
    enum Kind : std::uint8_t { kBone, kAttachment, kPart } kind = kBone;
    std::string name;
    Expr at[3];
    std::string mesh;
    Expr size[3];
    Vec3 rotation{0};
    ColorRef color;
    bool glow = false;
    std::vector<Condition> when;
    std::vector<Node> children;
  };

  std::vector<Number> numbers;
  std::vector<std::pair<std::string, Color>> colors;
  // The first option of a choice is its default, and a stored choice has at least one.
  std::vector<std::pair<std::string, std::vector<std::string>>> choices;
  std::vector<std::string> accessories, flags, clips;
  // In file order; each may use the numbers and the lengths before it, so one pass from front to
  // back evaluates them.
  std::vector<Expr> lengths;
  std::string mesh = "primitive/box";
  std::vector<Node> children;
  std::vector<RigBone> bones, attachments;
  // What a "when" may name: accessories and flags as they are, and choices as "choice:option". An
  // accessory and a flag of the same name would be one tag.
  std::set<std::string> tags;
  /// Numbers first, then lengths, as expressions index them.
  std::map<std::string, int> valueIndex;

  int ColorSlot(const std::string& name) const {
    for (std::size_t i = 0; i < colors.size(); ++i)
      if (colors[i].first == name) return static_cast<int>(i);
    return -1;
  }

  // Entries are joined by and, the tags inside an entry by or. ["hat|hood", "!cape"] needs a hat
  // or a hood, and no cape. A negated entry fails when even one of its tags is present, and an
  // empty list holds.
  bool Holds(const std::vector<Condition>& when, const std::set<std::string>& look) const {
    for (const Condition& c : when) {
      bool any = false;
      for (const std::string& t : c.tags) any = any || look.contains(t);
      if (any == c.negated) return false;
    }
    return true;
  }

  void ReadHeader(const Reader& r, const Json& json);
  bool ReadExpr(const Reader& r, const Json& value, Expr& out, const std::string& path) const;
  bool ReadVec(const Reader& r, const Json& value, Expr (&out)[3], bool uniformAllowed, const std::string& path) const;
  void ReadNodes(const Reader& r, const Json& list, std::vector<Node>& out, const std::string& parent,
                 const std::string& path);
  void Build(const Node& node, const RigLook& look, const std::vector<float>& values, Json& parent) const;
};

// A plain number becomes a program of one op. Names are looked up in valueIndex as filled so far,
// which is what stops a length from using itself or a later one.
bool RigTemplate::Impl::ReadExpr(const Reader& r, const Json& value, Expr& out, const std::string& path) const {
  if (IsFloat(value)) {
    out.ops = {{Expr::Op::kNumber, value.get<float>()}};
    return true;
  }
  if (!value.is_string()) {
    r.Error(path, "expected a number or an expression of lengths");
    return false;
  }
  std::string error;
  if (ExprParser(value.get_ref<const std::string&>(), valueIndex).Parse(out, error)) return true;
  r.Error(path, "expected an expression of lengths: " + error);
  return false;
}

bool RigTemplate::Impl::ReadVec(const Reader& r, const Json& value, Expr (&out)[3], bool uniformAllowed,
                                const std::string& path) const {
  if (uniformAllowed && !value.is_array()) {
    if (!ReadExpr(r, value, out[0], path)) return false;
    // One value stands for all three axes: a size of 0.2 means 0.2 by 0.2 by 0.2.
    out[1] = out[2] = out[0];
    return true;
  }
  if (!value.is_array() || value.size() != 3) {
    r.Error(path, uniformAllowed ? "expected [x, y, z] or one value" : "expected [x, y, z]");
    return false;
  }
  bool ok = true;
  // ReadExpr stands before `&& ok` so that it still runs after a failure, and all bad components
  // are reported at once.
  for (std::size_t i = 0; i < 3; ++i) ok = ReadExpr(r, value[i], out[i], Reader::Child(path, i)) && ok;
  return ok;
}

// Fills the tables the nodes depend on. A bad entry is reported and skipped, so its name is
// unknown to whatever uses it later.
void RigTemplate::Impl::ReadHeader(const Reader& r, const Json& json) {
  if (auto it = json.find("numbers"); it != json.end()) {
    if (!it->is_object()) r.Error("/numbers", "expected {\"name\": [default, min, max]}");
    else
      for (auto n = it->begin(); n != it->end(); ++n) {
        const Json& v = *n;
        // The default comes first and must lie within the limits: [0.5, 0.2, 1] is accepted, [0.1,
        // 0.2, 1] is not.
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number() ||
            !(v[1].get<float>() <= v[0].get<float>() && v[0].get<float>() <= v[2].get<float>())) {
          r.Error(Reader::Child("/numbers", n.key()), "expected [default, min, max] with min <= default <= max");
          continue;
        }
        numbers.push_back({n.key(), v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
      }
  }
  if (auto it = json.find("colors"); it != json.end()) {
    if (!it->is_object()) r.Error("/colors", "expected {\"slot\": colour}");
    else
      for (auto c = it->begin(); c != it->end(); ++c) {
        Color color{1, 1, 1, 1};
        if (r.ReadColor(*c, color, Reader::Child("/colors", c.key()))) colors.emplace_back(c.key(), color);
      }
  }
  if (auto it = json.find("choices"); it != json.end()) {
    if (!it->is_object()) r.Error("/choices", "expected {\"choice\": [default, other, ...]}");
    else
      for (auto c = it->begin(); c != it->end(); ++c) {
        std::vector<std::string> options;
        const std::string path = Reader::Child("/choices", c.key());
        if (!r.ReadStrings(*c, options, path)) continue;
        if (options.empty()) {
          r.Error(path, "expected at least the default");
          continue;
        }
        for (const std::string& o : options) tags.insert(c.key() + ":" + o);
        choices.emplace_back(c.key(), std::move(options));
      }
  }
  for (auto [key, list] : {std::pair{"accessories", &accessories}, std::pair{"flags", &flags}, std::pair{"clips", &clips}})
    if (auto it = json.find(key); it != json.end()) r.ReadStrings(*it, *list, Reader::Child("", key));
  for (const std::string& a : accessories) tags.insert(a);
  for (const std::string& f : flags) tags.insert(f);
  if (auto it = json.find("mesh"); it != json.end()) {
    if (it->is_string()) mesh = it->get<std::string>();
    else r.Error("/mesh", "expected the parts' mesh");
  }

  // The right side of an assignment is evaluated first, so size() is read before the new name is
  // inserted: the first number gets 0, the second 1. This matches the order in which BuildPrefab
  // fills its values.
  for (const Number& n : numbers) valueIndex[n.name] = static_cast<int>(valueIndex.size());
  auto it = json.find("lengths");
  if (it == json.end()) return;
  if (!it->is_array()) return r.Error("/lengths", "expected [[\"name\", expression], ...]");
  // A list of pairs and not an object, because the order of lengths matters.
  for (std::size_t i = 0; i < it->size(); ++i) {
    const Json& l = (*it)[i];
    const std::string path = Reader::Child("/lengths", i);
    if (!l.is_array() || l.size() != 2 || !l[0].is_string()) {
      r.Error(path, "expected [\"name\", expression]");
      continue;
    }
    Expr e;
    if (!ReadExpr(r, l[1], e, Reader::Child(path, 1))) continue;
    // Later lengths (and the tree) may use this one.
    lengths.push_back(std::move(e));
    // Counted from the lengths kept, not from i, so a skipped entry leaves no gap. With three
    // numbers the first kept length gets 3 + 1 - 1 = 3. A repeated name points later expressions
    // at the newer length, while earlier ones keep the index they were parsed with.
    valueIndex[l[0].get<std::string>()] = static_cast<int>(numbers.size() + lengths.size() - 1);
  }
}

// Reads one level of the tree and calls itself for the children. `parent` is the name of the
// enclosing bone or attachment, empty at the top.
void RigTemplate::Impl::ReadNodes(const Reader& r, const Json& list, std::vector<Node>& out, const std::string& parent,
                                  const std::string& path) {
  if (!list.is_array()) return r.Error(path, "expected a list of nodes");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& j = list[i];
    const std::string at = Reader::Child(path, i);
    if (!j.is_object()) {
      r.Error(at, "expected a node");
      continue;
    }
    Node n;
    const char* kinds[] = {"bone", "attachment", "part"};
    int found = 0;
    for (int k = 0; k < 3; ++k)
      if (auto it = j.find(kinds[k]); it != j.end() && it->is_string()) {
        n.kind = static_cast<Node::Kind>(k);
        n.name = it->get<std::string>();
        ++found;
      }
    // Zero kinds and several kinds are both refused, since the kind decides which keys are allowed
    // below.
    if (found != 1 || n.name.empty()) {
      r.Error(at, "expected one of \"bone\", \"attachment\" or \"part\" with a name; node left out");
      continue;
    }
    // Errors from here to the check further down belong to this node and cause it to be left out.
    const std::size_t before = r.errorCount();
    for (auto k = j.begin(); k != j.end(); ++k) {
      const std::string& key = k.key();
      const bool common = key == kinds[n.kind] || key == "at" || key == "when" || key == "children";
      const bool partKey = key == "mesh" || key == "size" || key == "rotation" || key == "color" || key == "glow";
      // Parts are leaves, so "children" is an error on them even though it is a common key.
      if (!(common || (partKey && n.kind == Node::kPart)) || (key == "children" && n.kind == Node::kPart))
        r.Error(Reader::Child(at, key), n.kind == Node::kPart ? "unknown key of a part" : "unknown key of a bone or attachment");
    }
    if (auto it = j.find("at"); it != j.end()) ReadVec(r, *it, n.at, false, Reader::Child(at, "at"));
    else for (Expr& e : n.at) e.ops = {{Expr::Op::kNumber, 0}};
    if (auto it = j.find("when"); it != j.end()) {
      std::vector<std::string> when;
      if (r.ReadStrings(*it, when, Reader::Child(at, "when")))
        for (std::size_t w = 0; w < when.size(); ++w) {
          Condition c;
          std::string text = when[w];
          // The mark is read at the start of the entry and negates the whole group, not just its
          // first tag.
          c.negated = text.starts_with('!');
          if (c.negated) text.erase(0, 1);
          // Splits at the bars. For "hat|cap" the first pass takes 0 to 3 and moves s to 4, the
          // second finds no bar, takes the rest and moves s to 8, past the end. The <= lets an
          // empty text or a trailing bar yield an empty tag, which is then checked like the
          // others.
          for (std::size_t s = 0; s <= text.size();) {
            const std::size_t bar = std::min(text.find('|', s), text.size());
            c.tags.push_back(text.substr(s, bar - s));
            s = bar + 1;
          }
          // A misspelt tag would otherwise just never hold, and the node would vanish without a
          // word.
          for (const std::string& t : c.tags)
            if (!tags.contains(t))
              r.Error(Reader::Child(Reader::Child(at, "when"), w), "expected an accessory, a flag or choice:option, got \"" + t + "\"");
          n.when.push_back(std::move(c));
        }
    }
    if (n.kind == Node::kPart) {
      n.mesh = mesh;
      if (auto it = j.find("mesh"); it != j.end()) {
        if (it->is_string()) n.mesh = it->get<std::string>();
        else r.Error(Reader::Child(at, "mesh"), "expected a mesh name");
      }
      if (auto it = j.find("size"); it != j.end()) ReadVec(r, *it, n.size, true, Reader::Child(at, "size"));
      else r.Error(Reader::Child(at, "size"), "expected the part's size");
      if (auto it = j.find("rotation"); it != j.end()) {
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number())
          r.Error(Reader::Child(at, "rotation"), "expected [x, y, z] in degrees");
        else n.rotation = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
      }
      if (auto it = j.find("glow"); it != j.end()) {
        if (it->is_boolean()) n.glow = it->get<bool>();
        else r.Error(Reader::Child(at, "glow"), "expected true or false");
      }
      auto c = j.find("color");
      const std::string cpath = Reader::Child(at, "color");
      if (c == j.end()) {
        r.Error(cpath, "expected the part's colour");
      } else if (c->is_string() && !c->get_ref<const std::string&>().starts_with('#')) {
        n.color.slot = ColorSlot(c->get<std::string>());
        if (n.color.slot < 0) r.Error(cpath, "expected a colour slot, got \"" + c->get<std::string>() + "\"");
      } else if (c->is_object()) {
        const auto slot = c->find("slot");
        const auto shade = c->find("shade");
        n.color.slot = slot != c->end() && slot->is_string() ? ColorSlot(slot->get<std::string>()) : -1;
        // The size test refuses extra keys, as both expected ones are known to be present by then.
        if (n.color.slot < 0 || shade == c->end() || !shade->is_number() || c->size() != 2)
          r.Error(cpath, "expected {\"slot\": name, \"shade\": factor}");
        else n.color.shade = shade->get<float>(), n.color.shaded = true;
      } else {
        r.ReadColor(*c, n.color.literal, cpath);
      }
    }
    // Tested before the children are read, so a faulty child does not cost its parent. A node that
    // is left out takes its whole subtree along, unread.
    if (r.errorCount() != before) {
      r.Error(at, "node left out");
      continue;
    }
    // Added before the children, so a parent comes ahead of its descendants. Nodes with a "when"
    // are listed too, so a given look may build a prefab without some of them.
    if (n.kind != Node::kPart) (n.kind == Node::kBone ? bones : attachments).push_back({n.name, parent});
    if (auto it = j.find("children"); it != j.end() && n.kind != Node::kPart)
      ReadNodes(r, *it, n.children, n.name, Reader::Child(at, "children"));
    out.push_back(std::move(n));
  }
}

// Appends the node and its subtree to `parent`. When the conditions fail, the children are dropped
// as well, whatever their own conditions say.
void RigTemplate::Impl::Build(const Node& n, const RigLook& look, const std::vector<float>& values, Json& parent) const {
  if (!Holds(n.when, look.conditions)) return;
  Json j = MakeNode(n.name, {n.at[0].Eval(values), n.at[1].Eval(values), n.at[2].Eval(values)});
  if (n.kind == Node::kPart) {
    if (n.rotation != Vec3(0)) j["rotation"] = V3(n.rotation);
    j["scale"] = V3({n.size[0].Eval(values), n.size[1].Eval(values), n.size[2].Eval(values)});
    Color c = n.color.literal;
    if (n.color.slot >= 0) {
      const std::string& slot = colors[static_cast<std::size_t>(n.color.slot)].first;
      // The look's colour wins; the template's own is used when the look has none for this slot.
      auto it = look.colors.find(slot);
      c = it != look.colors.end() ? it->second : colors[static_cast<std::size_t>(n.color.slot)].second;
    }
    // Applied after the slot is resolved, so shaded parts follow a changed colour: red 1 with
    // shade 0.8 becomes #CC0000. Alpha is left alone.
    if (n.color.shaded) c = {c.r * n.color.shade, c.g * n.color.shade, c.b * n.color.shade, c.a};
    Json mr = {{"type", "MeshRenderer"}, {"mesh", n.mesh}, {"color", Hex(c)}};
    if (n.glow) mr["emissive"] = Hex(c);
    j["components"] = Json::array({std::move(mr)});
  }
  for (const Node& child : n.children) Build(child, look, values, j);
  // The node is moved into the parent last, once its children are in it.
  AddChild(parent, std::move(j));
}

RigTemplate::RigTemplate(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because Impl is a complete type in this file.
RigTemplate::~RigTemplate() = default;

// Returns null when the top value is not an object. Otherwise a template comes back even with
// errors, lacking the faulty pieces, so callers must look at `errors` to know whether it is whole.
std::shared_ptr<const RigTemplate> RigTemplate::FromJson(const Json& json, const std::string& file,
                                                         std::vector<std::string>& errors) {
  const Reader r(file, errors);
  if (!json.is_object()) {
    r.Error("", "expected a rig template object");
    return nullptr;
  }
  for (auto k = json.begin(); k != json.end(); ++k)
    if (!std::set<std::string>{"numbers", "colors", "choices", "accessories", "flags", "clips", "lengths", "mesh",
                               "children"}
             .contains(k.key()))
      r.Error(Reader::Child("", k.key()), "unknown key");
  auto impl = std::make_unique<Impl>();
  impl->ReadHeader(r, json);
  if (auto it = json.find("children"); it != json.end()) impl->ReadNodes(r, *it, impl->children, "", "/children");
  return std::shared_ptr<const RigTemplate>(new RigTemplate(std::move(impl)));
}

const std::vector<RigBone>& RigTemplate::bones() const { return impl_->bones; }
const std::vector<RigBone>& RigTemplate::attachments() const { return impl_->attachments; }

// Gives each number and colour slot an entry and each choice its first option. Accessories and
// flags start switched off.
RigLook RigTemplate::DefaultLook() const {
  RigLook look;
  for (const auto& n : impl_->numbers) look.numbers[n.name] = n.fallback;
  for (const auto& [name, color] : impl_->colors) look.colors[name] = color;
  for (const auto& [name, options] : impl_->choices) look.conditions.insert(name + ":" + options.front());
  look.clips = impl_->clips;
  return look;
}

// Changes the given look key by key, so whatever the file doesn't mention stays. A bad entry is
// reported and the others still apply; false therefore means that there were errors, not that the
// look is untouched.
bool RigTemplate::ReadLook(const Json& json, const std::string& file, RigLook& look,
                           std::vector<std::string>& errors) const {
  const Reader r(file, errors);
  const std::size_t before = r.errorCount();
  if (!json.is_object()) {
    r.Error("", "expected a character description object");
    return false;
  }
  const Impl& t = *impl_;
  for (auto k = json.begin(); k != json.end(); ++k) {
    const std::string& key = k.key();
    const Json& v = *k;
    const std::string path = Reader::Child("", key);
    // The fixed keys are tested first, then numbers, colours, choices and flags. A template entry
    // that shares a name with an earlier group cannot be set from here.
    if (key == "comment") continue;
    if (key == "name") {
      if (v.is_string()) look.name = v.get<std::string>();
      else r.Error(path, "expected a name");
      continue;
    }
    if (key == "clips") {
      r.ReadStrings(v, look.clips, path);
      continue;
    }
    if (key == "accessories") {
      std::vector<std::string> list;
      if (!r.ReadStrings(v, list, path)) continue;
      // The list replaces the accessories worn so far and is not added to them; an empty list
      // takes them all off.
      for (const std::string& a : t.accessories) look.conditions.erase(a);
      for (std::size_t i = 0; i < list.size(); ++i) {
        if (std::find(t.accessories.begin(), t.accessories.end(), list[i]) == t.accessories.end())
          r.Error(Reader::Child(path, i), "expected one of " + Listed(t.accessories) + ", got \"" + list[i] + "\"");
        else look.conditions.insert(list[i]);
      }
      continue;
    }
    if (auto n = std::find_if(t.numbers.begin(), t.numbers.end(), [&](const auto& x) { return x.name == key; });
        n != t.numbers.end()) {
      const float got = v.is_number() ? v.get<float>() : NAN;
      if (!v.is_number()) r.Error(path, "expected a number");
      else if (!(got >= n->min && got <= n->max)) {
        // Proportions outside the range make broken figures, not characters.
        const float kept = std::clamp(std::isfinite(got) ? got : n->min, n->min, n->max);
        char range[96];
        std::snprintf(range, sizeof range, "expected %g to %g, got %g; using %g", n->min, n->max, got, kept);
        r.Error(path, range);
        look.numbers[key] = kept;
      } else {
        look.numbers[key] = got;
      }
      continue;
    }
    if (t.ColorSlot(key) >= 0) {
      r.ReadColor(v, look.colors[key], path);
      continue;
    }
    if (auto c = std::find_if(t.choices.begin(), t.choices.end(), [&](const auto& x) { return x.first == key; });
        c != t.choices.end()) {
      const std::vector<std::string>& options = c->second;
      if (!v.is_string() || std::find(options.begin(), options.end(), v.get<std::string>()) == options.end()) {
        r.Error(path, "expected one of " + Listed(options) + ", got " + v.dump());
        continue;
      }
      // All options are cleared before the new one goes in, so a choice has one option in force at
      // a time.
      for (const std::string& o : options) look.conditions.erase(key + ":" + o);
      look.conditions.insert(key + ":" + v.get<std::string>());
      continue;
    }
    if (std::find(t.flags.begin(), t.flags.end(), key) != t.flags.end()) {
      if (!v.is_boolean()) r.Error(path, "expected true or false");
      else if (v.get<bool>()) look.conditions.insert(key);
      else look.conditions.erase(key);
      continue;
    }
    r.Error(path, "unknown key");
  }
  return r.errorCount() == before;
}

// Numbers are taken from the look as they are; the limits are applied in ReadLook, so a look
// filled in by code has to keep to them itself.
Json RigTemplate::BuildPrefab(const RigLook& look) const {
  const Impl& t = *impl_;
  std::vector<float> values;
  for (const auto& n : t.numbers) {
    auto it = look.numbers.find(n.name);
    values.push_back(it != look.numbers.end() ? it->second : n.fallback);
  }
  // Appended one by one after the numbers, the order valueIndex counts on. With a number h = 1.8,
  // the lengths leg = "h * 0.5" and torso = "h - leg" make the values 1.8, 0.9, 0.9.
  for (const Expr& e : t.lengths) values.push_back(e.Eval(values));
  Json root = MakeNode(look.name, Vec3(0));
  // The first clip is also named as the component's own "clip". Without clips the root gets no
  // Animation component.
  if (!look.clips.empty()) {
    Json anim = {{"type", "Animation"}, {"clip", look.clips.front()}, {"clips", look.clips}};
    root["components"] = Json::array({std::move(anim)});
  }
  for (const Impl::Node& n : t.children) t.Build(n, look, values, root);
  return root;
}

}  // namespace vt
