// A static event without arguments: subscribers add an action under a key (usually their own
// address) when they start and remove it by that key when they are destroyed. Main thread only.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace gelmo {

class EventList {
 public:
  void Add(const void* key, std::function<void()> action) { _actions.push_back({key, std::move(action)}); }
  void Remove(const void* key) {
    std::erase_if(_actions, [key](const Entry& e) { return e.key == key; });
  }
  // Runs every action in the order of subscription. An action may add or remove subscribers:
  // the ones subscribed when the event was raised hear it, unless removed before their turn.
  void Raise() {
    std::vector<const void*> keys;
    keys.reserve(_actions.size());
    for (const Entry& e : _actions) keys.push_back(e.key);
    for (const void* key : keys) {
      for (const Entry& e : _actions)
        if (e.key == key) {
          std::function<void()> action = e.action;
          action();
          break;
        }
    }
  }
  size_t size() const { return _actions.size(); }

 private:
  struct Entry {
    const void* key;
    std::function<void()> action;
  };
  std::vector<Entry> _actions;
};

}  // namespace gelmo
