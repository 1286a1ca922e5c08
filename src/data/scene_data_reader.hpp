// Strict, path-aware reading of a parsed JSON document, used by the scene data loader.
//
// Every read names the JSON path it is at, so a failure can say exactly where it happened
// ("spawner._objectsChances[3]"). An object is opened with the full list of keys it may hold:
// unknown keys are reported before missing ones, because a misspelt key shows up as both and
// the misspelling is the useful message. Failures are thrown as DataError and caught by the
// loader, which turns the first one into its single-line message; nothing here escapes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace gelmo::scene_data_detail {

// Where a problem is ("" is the top level) and what was expected there.
struct DataError {
  std::string path;
  std::string message;
};

[[noreturn]] void Fail(std::string path, std::string message);

// A short, single-line rendering of a value for "got ..." ("high", 1.5, an array of 3 entries).
std::string Describe(const nlohmann::json& value);
// A number as it reads in a range: 1, 0.5, 30.72.
std::string FormatNumber(double value);
// Text quoted and escaped as JSON (and shortened), so it cannot break the line.
std::string Quote(std::string_view text);

// The path of a key inside an object at `parent`, and of an array entry.
std::string ChildPath(const std::string& parent, std::string_view key);
std::string IndexPath(const std::string& parent, std::size_t index);

class ObjectReader;
class ArrayReader;

// One value of the document together with its path.
class Node {
 public:
  Node(const nlohmann::json& value, std::string path) : _value(&value), _path(std::move(path)) {}

  const std::string& Path() const { return _path; }
  const nlohmann::json& Value() const { return *_value; }

  float Float(double min, double max) const;
  int Int(std::int64_t min, std::int64_t max) const;
  bool Bool() const;
  // A string of at most maxLength bytes; empty only when allowEmpty.
  std::string String(std::size_t maxLength, bool allowEmpty) const;
  Vector2 Vec2(double min, double max) const;
  Vector3 Vec3(double min, double max) const;
  ObjectReader Object(std::initializer_list<std::string_view> required,
                      std::initializer_list<std::string_view> optional = {}) const;
  ArrayReader Array(std::size_t minCount, std::size_t maxCount) const;

  [[noreturn]] void Fail(std::string message) const;

 private:
  const nlohmann::json* _value;
  std::string _path;
};

class ObjectReader {
 public:
  // Fails unless the value is an object holding every required key, perhaps some of the
  // optional ones, and nothing else.
  ObjectReader(const Node& node, std::initializer_list<std::string_view> required,
               std::initializer_list<std::string_view> optional);

  const std::string& Path() const { return _path; }
  bool Has(std::string_view key) const;
  // Reading a key that was not declared is a bug in the loader, reported as such.
  Node Get(std::string_view key) const;

  float Float(std::string_view key, double min, double max) const { return Get(key).Float(min, max); }
  int Int(std::string_view key, std::int64_t min, std::int64_t max) const { return Get(key).Int(min, max); }
  bool Bool(std::string_view key) const { return Get(key).Bool(); }
  std::string String(std::string_view key, std::size_t maxLength, bool allowEmpty = false) const {
    return Get(key).String(maxLength, allowEmpty);
  }
  Vector2 Vec2(std::string_view key, double min, double max) const { return Get(key).Vec2(min, max); }
  Vector3 Vec3(std::string_view key, double min, double max) const { return Get(key).Vec3(min, max); }
  ObjectReader Object(std::string_view key, std::initializer_list<std::string_view> required,
                      std::initializer_list<std::string_view> optional = {}) const {
    return Get(key).Object(required, optional);
  }
  ArrayReader Array(std::string_view key, std::size_t minCount, std::size_t maxCount) const;

  [[noreturn]] void Fail(std::string message) const;

 private:
  const nlohmann::json* _value;
  std::string _path;
  std::vector<std::string> _known;
};

class ArrayReader {
 public:
  ArrayReader(const Node& node, std::size_t minCount, std::size_t maxCount);

  std::size_t Size() const { return _value->size(); }
  Node At(std::size_t index) const;
  const std::string& Path() const { return _path; }

 private:
  const nlohmann::json* _value;
  std::string _path;
};

// Parses text into a document. On failure fills `error` (path "line L, column C" for a syntax
// error, the object's path for a repeated key) and returns false. Never throws.
bool ParseDocument(std::string_view text, nlohmann::json* document, DataError* error);

}  // namespace gelmo::scene_data_detail
