/*
 * Maps keys to a kind and 32 raw bits, converting to int or float only at the edges. Set reports
 * whether anything changed, which lets a caller track unsaved entries, while Load overwrites
 * without reporting.
 */
#include "platform/store/value_table.hpp"

#include <bit>

namespace gelmo {

const StoredValue* ValueTable::Find(std::string_view key) const {
  auto it = _values.find(key);
  return it == _values.end() ? nullptr : &it->second;
}

bool ValueTable::HasKey(std::string_view key) const {
  return Find(key) != nullptr;
}

int32_t ValueTable::GetInt(std::string_view key, int32_t fallback) const {
  const StoredValue* v = Find(key);
  // A key of the other kind counts as absent; its bits are not converted.
  if (!v || v->kind != ValueKind::Int) return fallback;
  return std::bit_cast<int32_t>(v->bits);
}

float ValueTable::GetFloat(std::string_view key, float fallback) const {
  const StoredValue* v = Find(key);
  if (!v || v->kind != ValueKind::Float) return fallback;
  return std::bit_cast<float>(v->bits);
}

ValueTable::Entry* ValueTable::Set(std::string_view key, ValueKind kind, uint32_t bits) {
  auto it = _values.find(key);
  if (it == _values.end()) {
    it = _values.emplace(std::string(key), StoredValue{kind, bits, false}).first;
    return &*it;
  }
  StoredValue& v = it->second;
  // Bits are compared, not numbers: replacing 0.0 with -0.0 is a change, while rewriting an
  // identical NaN is not. The pending flag is left to the caller.
  if (v.kind == kind && v.bits == bits) return nullptr;
  v.kind = kind;
  v.bits = bits;
  return &*it;
}

void ValueTable::Load(std::string key, ValueKind kind, uint32_t bits) {
  _values.insert_or_assign(std::move(key), StoredValue{kind, bits, false});
}

uint32_t ValueTable::IntBits(int32_t value) {
  return std::bit_cast<uint32_t>(value);
}
uint32_t ValueTable::FloatBits(float value) {
  return std::bit_cast<uint32_t>(value);
}

}  // namespace gelmo
