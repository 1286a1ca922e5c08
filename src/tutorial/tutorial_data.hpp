// The two completion flags of the tutorial, kept in the saved data as integers (1 true, 0
// false; a missing key reads as false). Each write goes to disk at once, so a finished
// tutorial is never shown again after a crash, and then tells whoever listens.
#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "progress/save_keys.hpp"

namespace gelmo {

// A class-wide notification without arguments. Listeners add themselves and remove
// themselves with the id they got; raising calls them in the order they were added.
class StaticEvent {
 public:
  int Add(std::function<void()> listener) {
    _listeners.emplace_back(++_lastId, std::move(listener));
    return _lastId;
  }
  void Remove(int id) {
    std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
  }
  bool HasListeners() const { return !_listeners.empty(); }
  void Raise() const {
    // A copy: a listener may add or remove listeners while it runs.
    auto listeners = _listeners;
    for (const auto& l : listeners) l.second();
  }

 private:
  std::vector<std::pair<int, std::function<void()>>> _listeners;
  int _lastId = 0;
};

class TutorialData {
 public:
  // Raised after either flag is written.
  static inline StaticEvent ChangeData;

  static bool IsCompleteTutorial();
  static void SetIsCompleteTutorial(bool value);
  static bool IsCompleteBossTutorial();
  static void SetIsCompleteBossTutorial(bool value);

 private:
  static constexpr std::string_view KeyCompleteTutorial = SaveKeys::KeyCompleteTutorial.key;
  static constexpr std::string_view KeyCompleteBossTutorial = SaveKeys::KeyCompleteBossTutorial.key;
  static void Write(IntKey key, bool value);
};

}  // namespace gelmo
