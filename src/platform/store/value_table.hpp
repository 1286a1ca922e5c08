// The in-memory key table both stores serve reads from. Each value keeps its type next to
// its 32-bit pattern, so an integer key read as a float (or the reverse) is told apart, and
// floats round-trip bit for bit (NaN payloads and -0 included). Lookups take string_view
// keys without building a std::string, because the game reads a few keys on every frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace gelmo {

enum class ValueKind : uint8_t { Int = 0, Float = 1 };

struct StoredValue {
  ValueKind kind = ValueKind::Int;
  uint32_t bits = 0;
  // Changed in memory since it last reached the database.
  bool pending = false;
};

class ValueTable {
 public:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  using Map = std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>>;
  using Entry = Map::value_type;

  bool HasKey(std::string_view key) const;
  int32_t GetInt(std::string_view key, int32_t fallback) const;
  float GetFloat(std::string_view key, float fallback) const;

  // Stores the value and returns its entry when that changed what the key holds, else
  // nullptr (rewriting the same value leaves nothing new to save). Entries stay where they
  // are in memory until the table is destroyed, so callers may keep the pointer.
  Entry* Set(std::string_view key, ValueKind kind, uint32_t bits);
  // Stores a value that came from the database: not pending.
  void Load(std::string key, ValueKind kind, uint32_t bits);

  Map& Entries() { return _values; }
  const Map& Entries() const { return _values; }
  size_t Size() const { return _values.size(); }

  static uint32_t IntBits(int32_t value);
  static uint32_t FloatBits(float value);

 private:
  const StoredValue* Find(std::string_view key) const;

  Map _values;
};

}  // namespace gelmo
