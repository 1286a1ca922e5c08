// Lookups the tools repeat every frame (the boss, the score counter), kept between frames: the
// object found last is handed out again while it is alive, not being destroyed, shown and still
// answers to the tag or name, which is exactly when the world's search would find it again
// (a newer object never comes before it: searches go in order of creation). Only when it is
// gone is the world searched again.
#pragma once

#include <string_view>

#include "platform/object.hpp"
#include "platform/world.hpp"

namespace gelmo {

class CachedTagged {
 public:
  explicit CachedTagged(std::string_view tag) : _tag(tag) {}
  SceneObject* Get(World& world) {
    if (SceneObject* o = _found.get(); o && !o->destroyed() && o->shown() && o->HasTag(_tag)) return o;
    SceneObject* o = world.FindTagged(_tag);
    _found = o;
    return o;
  }

 private:
  std::string_view _tag;
  Ref<SceneObject> _found;
};

// The component T on the object named `name`.
template <class T>
class CachedNamed {
 public:
  explicit CachedNamed(std::string_view name) : _name(name) {}
  T* Get(World& world) {
    if (T* t = _found.get(); t && !t->owner().destroyed() && t->owner().shown() && t->owner().name() == _name)
      return t;
    SceneObject* o = world.FindNamed(_name);
    T* t = o ? o->Find<T>() : nullptr;
    _found = t;
    return t;
  }

 private:
  std::string_view _name;
  Ref<T> _found;
};

}  // namespace gelmo
