/*
 * Adapts typed reads and writes to a single ValueTable, which keeps integers and floats alike as
 * 32-bit patterns tagged with their kind.
 */
#include "platform/store/memory_store.hpp"

namespace gelmo {

int32_t MemoryStore::GetInt(std::string_view key, int32_t fallback) const {
  return _values.GetInt(key, fallback);
}

float MemoryStore::GetFloat(std::string_view key, float fallback) const {
  return _values.GetFloat(key, fallback);
}

void MemoryStore::SetInt(std::string_view key, int32_t value) {
  _values.Set(key, ValueKind::Int, ValueTable::IntBits(value));
}

void MemoryStore::SetFloat(std::string_view key, float value) {
  _values.Set(key, ValueKind::Float, ValueTable::FloatBits(value));
}

}  // namespace gelmo
