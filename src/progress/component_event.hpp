// A multicast event without arguments that outlives scenes (SkinBuy, ShowAds). Subscribers are
// components; each names itself when it adds and removes a handler. A subscriber whose object
// is gone is skipped and dropped on the next raise, so a scene torn down without its
// components' clean-up can never leave a handler that reaches freed memory.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/object.hpp"

namespace gelmo {

class ComponentEvent {
 public:
  void Add(Component* who, std::function<void()> handler) {
    _subscribers.push_back({who, Ref<SceneObject>(&who->owner()), std::move(handler)});
  }
  void Remove(const Component* who) {
    std::erase_if(_subscribers, [who](const Subscriber& s) { return s.who == who; });
  }
  // Calls every live handler in the order they were added. Handlers added meanwhile wait for
  // the next raise; nothing is copied, so a raise allocates nothing.
  void Raise() {
    size_t count = _subscribers.size();
    for (size_t i = 0; i < count && i < _subscribers.size(); ++i)
      if (_subscribers[i].object.alive() && _subscribers[i].handler) _subscribers[i].handler();
    std::erase_if(_subscribers, [](const Subscriber& s) { return !s.object.alive(); });
  }
  size_t size() const { return _subscribers.size(); }

 private:
  struct Subscriber {
    const Component* who;
    Ref<SceneObject> object;
    std::function<void()> handler;
  };
  std::vector<Subscriber> _subscribers;
};

}  // namespace gelmo
