// What the allocation checks watch between frames: the newest object's serial (it moves when an
// object is made) and the number of live objects (it falls when one is gone).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/app.hpp"
#include "platform/world.hpp"

namespace gelmo::tools {

struct Census {
  uint64_t newestSerial = 0;
  size_t live = 0;
};

inline Census Take(World& w) {
  Census c;
  w.ForEachObject([&](const SceneObject& o) {
    ++c.live;
    if (o.serial() > c.newestSerial) c.newestSerial = o.serial();
  });
  return c;
}

// Frame by frame: did the world change (an object made, an object gone, a scene loaded) in the
// frame just run, or in the one before it, when the new components start? Call BeforeFrame and
// AfterFrame around each frame.
class ChangeWatch {
 public:
  explicit ChangeWatch(World& w) : _before(Take(w)) {}
  void BeforeFrame() { _loads = Scenes::loadCount(); }
  void AfterFrame(World& w) {
    Census after = Take(w);
    _changedBefore = _changed;
    _changed = after.newestSerial != _before.newestSerial || after.live < _before.live ||
               Scenes::loadCount() != _loads;
    _before = after;
  }
  bool changed() const { return _changed; }
  bool startFrame() const { return _changedBefore; }

 private:
  Census _before;
  int _loads = 0;
  bool _changed = false, _changedBefore = false;
};

}  // namespace gelmo::tools
