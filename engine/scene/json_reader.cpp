/*
 * Turns JSON text into a document and pulls typed members out of it, with bad input ending up as
 * messages. ParseJson measures the nesting before nlohmann parses. The JsonReader methods look a
 * member up, test its kind and only then convert it, so a conversion that would throw is not
 * reached. Messages are appended to the caller's vector, which has to outlive the reader. Since
 * false or null stands for both an absent member and a wrong kind, a caller tells them apart by
 * whether errorCount() grew.
 */
#include "engine/scene/json_reader.h"

#include <cmath>
#include <limits>

namespace vt {

namespace {
// The deepest bracket nesting of the text, outside strings and comments.
int NestingDepth(std::string_view text) {
  // For "[[1],[2]]" `depth` runs 1, 2, 1, 2, 1, 0 and `deepest` ends at 2.
  int depth = 0, deepest = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      // A backslash also skips the character after it, so an escaped quote does not end the string
      // and brackets behind it stay uncounted.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const std::size_t end = text.find("*/", i + 2);
      i = end == std::string_view::npos ? text.size() : end + 1;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // Stops at the first level over the limit, so the result is at most kMaxJsonDepth + 1.
      if (deepest > kMaxJsonDepth) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

const char* KindName(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::boolean: return "true or false";
    case nlohmann::json::value_t::null: return "null";
    // Signed, unsigned and floating numbers are separate kinds in nlohmann but read the same to a
    // user.
    default: return "a number";
  }
}
}  // namespace

bool IsFloat(const nlohmann::json& value) {
  // The kind test comes first because get<double>() throws on a non-number. 1e39 fits a double but
  // exceeds the float maximum of about 3.4e38, so it is refused.
  return value.is_number() && std::fabs(value.get<double>()) <= std::numeric_limits<float>::max();
}

bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error) {
  if (NestingDepth(text) > kMaxJsonDepth) {
    error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  try {
    // No callback, exceptions on, comments skipped. The catch below depends on the exceptions for
    // its message.
    out = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const nlohmann::json::exception& e) {
    // "[json.exception.parse_error.101] parse error at line 1, column 4: ..." without its tag.
    std::string what = e.what();
    if (const std::size_t tag = what.find("] "); what.starts_with("[json.") && tag != std::string::npos)
      what.erase(0, tag + 2);
    error = "not valid JSON: " + what;
    // A failed parse leaves `out` null, while a refusal for depth leaves it as it was.
    out = nlohmann::json();
    return false;
  }
  return true;
}

void JsonReader::Error(const std::string& path, const std::string& what) const {
  errors_->push_back(file_ + ": " + (path.empty() ? "/" : path) + ": " + what);
}

bool JsonReader::ExpectObject(const Json& value, const std::string& path) const {
  if (value.is_object()) return true;
  Error(path, std::string("expected an object, not ") + KindName(value));
  return false;
}

bool JsonReader::ExpectArray(const Json& value, const std::string& path) const {
  if (value.is_array()) return true;
  Error(path, std::string("expected a list, not ") + KindName(value));
  return false;
}

const nlohmann::json* JsonReader::Member(const Json& object, const char* key) const {
  // A value that is not an object counts as having no members, so nothing is reported here. The
  // result points into `object` and is good only while that stays unchanged.
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

const nlohmann::json* JsonReader::Object(const Json& object, const char* key, const std::string& path) const {
  const Json* m = Member(object, key);
  return m && ExpectObject(*m, Child(path, key)) ? m : nullptr;
}

const nlohmann::json* JsonReader::Array(const Json& object, const char* key, const std::string& path) const {
  const Json* m = Member(object, key);
  return m && ExpectArray(*m, Child(path, key)) ? m : nullptr;
}

bool JsonReader::Read(const Json& object, const char* key, std::string& out, const std::string& path) const {
  const Json* m = Member(object, key);
  if (!m) return false;
  // The comma expression reports and then yields false, leaving `out` untouched.
  if (!m->is_string()) return Error(Child(path, key), std::string("expected a string, not ") + KindName(*m)), false;
  out = m->get<std::string>();
  return true;
}

bool JsonReader::Read(const Json& object, const char* key, bool& out, const std::string& path) const {
  const Json* m = Member(object, key);
  if (!m) return false;
  if (!m->is_boolean()) return Error(Child(path, key), std::string("expected true or false, not ") + KindName(*m)), false;
  out = m->get<bool>();
  return true;
}

bool JsonReader::Read(const Json& object, const char* key, float& out, const std::string& path) const {
  const Json* m = Member(object, key);
  if (!m) return false;
  if (!IsFloat(*m))
    return Error(Child(path, key), "expected a number, not " + (m->is_number() ? m->dump() : KindName(*m))), false;
  out = m->get<float>();
  return true;
}

bool JsonReader::Read(const Json& object, const char* key, int& out, const std::string& path) const {
  const Json* m = Member(object, key);
  if (!m) return false;
  // Unsigned is tested first because is_number_integer() is also true for unsigned values, and a
  // huge one would turn negative as int64. 3000000000 is above 2147483647 and refused; 2.0 is
  // stored as a float and refused too.
  const bool fits = m->is_number_unsigned() ? m->get<std::uint64_t>() <= std::numeric_limits<int>::max()
                    : m->is_number_integer() ? m->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                                   m->get<std::int64_t>() <= std::numeric_limits<int>::max()
                                             : false;
  if (!fits)
    return Error(Child(path, key), "expected an integer, not " + (m->is_number() ? m->dump() : KindName(*m))), false;
  out = m->get<int>();
  return true;
}

std::string JsonReader::Child(const std::string& path, std::string_view key) {
  // Key "a/b" under "/objects" gives "/objects/a~1b". Going character by character keeps a "~"
  // just written from being escaped again.
  std::string p = path + "/";
  // JSON pointer escapes: "~" and "/" inside a key.
  for (const char c : key) p += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  return p;
}

std::string JsonReader::Child(const std::string& path, std::size_t index) { return path + "/" + std::to_string(index); }

}  // namespace vt
