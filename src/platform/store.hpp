// The persistent key-value store the game keeps its progress and settings in.
// Keys are strings compared exactly; each holds a 32-bit integer or a 32-bit float.
// Reads are served from memory. Writes go to memory at once and become durable on
// Flush(); writes that were not flushed are committed by CommitPending(), which the app
// calls at scene loads, when it goes to the background and at exit.
#pragma once

#include <cstdint>
#include <string_view>

namespace gelmo {

class IStore {
 public:
  virtual ~IStore() = default;
  virtual bool HasKey(std::string_view key) const = 0;
  // An integer key read as a float (or the reverse) returns the fallback.
  virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) const = 0;
  virtual float GetFloat(std::string_view key, float fallback = 0.0f) const = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  // Makes every write so far durable before returning. Returns false if it could not.
  virtual bool Flush() = 0;
  // Commits unflushed writes (same durability as Flush); cheap when nothing is pending.
  virtual bool CommitPending() = 0;
  // False once the store has found that it cannot save here (it plays on from memory).
  virtual bool CanSave() const { return true; }
};

// The game's access point: the app installs the store it opened (store/store_access.cpp).
class Store {
 public:
  static void Install(IStore* store);
  static IStore& Get();
  static bool HasKey(std::string_view key) { return Get().HasKey(key); }
  static int32_t GetInt(std::string_view key, int32_t fallback = 0) { return Get().GetInt(key, fallback); }
  static float GetFloat(std::string_view key, float fallback = 0.0f) { return Get().GetFloat(key, fallback); }
  static void SetInt(std::string_view key, int32_t v) { Get().SetInt(key, v); }
  static void SetFloat(std::string_view key, float v) { Get().SetFloat(key, v); }
  // Writers of a value a player would be upset to lose (coins, best score, a purchase, an
  // unlock) flush right after their writes; a purchase's writes go in one flush together.
  static bool Flush() { return Get().Flush(); }
  static bool CanSave() { return Get().CanSave(); }
};

}  // namespace gelmo
