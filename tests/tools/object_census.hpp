// What the allocation checks watch between frames: the newest object's serial (it moves when an
// object is made) and the number of live objects (it falls when one is gone).
#pragma once

#include <cstddef>
#include <cstdint>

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

}  // namespace gelmo::tools
