#pragma once
// Reading outside JSON without trusting its shape. Every content loader parses with ParseJson
// (depth-capped, never throws) and walks the document with a JsonReader, which checks the
// kind of each value before it is read and collects one line per problem:
//   "scenes/main.json: /objects/3/components: expected a list"
// An absent optional member keeps its default; a present member of the wrong kind is an error.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

/// Deeper nesting than this is refused before the (recursive) parser sees the text.
constexpr int kMaxJsonDepth = 200;

/// Parses `text`; false with `error` ("line 3, column 7: ...") when it is not JSON, nests too deep
/// or holds a number out of range. Comments are allowed.
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error);

/// A number that a float holds (finite, within the float range).
bool IsFloat(const nlohmann::json& value);

class JsonReader {
 public:
  using Json = nlohmann::json;

  /// Problems go to `errors` as "<file>: <path>: <what>".
  JsonReader(std::string file, std::vector<std::string>& errors) : file_(std::move(file)), errors_(&errors) {}

  const std::string& file() const { return file_; }
  std::size_t errorCount() const { return errors_->size(); }

  /// Records "<file>: <path>: <what>".
  void Error(const std::string& path, const std::string& what) const;

  /// False (reported) when the value is not of the kind.
  bool ExpectObject(const Json& value, const std::string& path) const;
  bool ExpectArray(const Json& value, const std::string& path) const;

  /// The member when present and of the kind; null when absent (silently) or of another kind
  /// (reported). `object` must be an object.
  const Json* Object(const Json& object, const char* key, const std::string& path) const;
  const Json* Array(const Json& object, const char* key, const std::string& path) const;

  /// Reads an optional member into `out`; true when it was present and of the kind. Absent
  /// leaves `out` alone; the wrong kind (or a number outside what `out` holds) is reported.
  bool Read(const Json& object, const char* key, std::string& out, const std::string& path) const;
  bool Read(const Json& object, const char* key, bool& out, const std::string& path) const;
  bool Read(const Json& object, const char* key, float& out, const std::string& path) const;
  bool Read(const Json& object, const char* key, int& out, const std::string& path) const;

  /// Paths below `path`: "/objects" + 3 -> "/objects/3".
  static std::string Child(const std::string& path, std::string_view key);
  static std::string Child(const std::string& path, std::size_t index);

 private:
  const Json* Member(const Json& object, const char* key) const;

  std::string file_;
  std::vector<std::string>* errors_;
};

}  // namespace vt
