// No-death mode, a developer switch: while it is on, every hit on the gelmo is ignored. It is
// not saved and lives until the app ends; a replay records it and plays with it as recorded.
#pragma once

namespace gelmo {

class NoDeathMode {
 public:
  static bool IsEnabled() { return _enabled; }
  static void SetEnabled(bool on) { _enabled = on; }

 private:
  static inline bool _enabled = false;
};

}  // namespace gelmo
