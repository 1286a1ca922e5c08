// A store that lives only as long as the process: for tests, headless runs and the
// fallback used before the app installs a real store. Flushing always succeeds because
// there is nowhere further for the values to go.
#pragma once

#include "platform/store.hpp"
#include "platform/store/value_table.hpp"

namespace gelmo {

class MemoryStore final : public IStore {
 public:
  bool HasKey(std::string_view key) const override { return _values.HasKey(key); }
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const override;
  float GetFloat(std::string_view key, float fallback = 0.0f) const override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  bool Flush() override { return true; }
  bool CommitPending() override { return true; }

 private:
  ValueTable _values;
};

}  // namespace gelmo
