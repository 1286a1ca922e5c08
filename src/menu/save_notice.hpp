// The one on-screen word about a save that cannot be written (a read-only folder, a full disk,
// a directory at the save's path): a label at the top of the screen for a few seconds, shown
// once per launch. The game plays on from memory; the store has said the same in the log.
#pragma once

#include "platform/object.hpp"

namespace gelmo {

class SaveNotice : public Component {
 public:
  GELMO_COMPONENT(SaveNotice)
  static constexpr const char* kText = "Progress can't be saved here";
  static constexpr float kShownSeconds = 4;
  static constexpr const char* kObjectName = "SaveNotice";

  // Shows the label unless it was shown before in this launch; it stays across scene loads
  // and removes itself after kShownSeconds of real time.
  static void ShowOnce();
  // Shows it when the installed store has found it cannot save (the app's frame end calls this).
  static void ShowIfCannotSave();
  static bool WasShown() { return _shown; }
  static void ResetForTests() { _shown = false; }

  void OnStart() override;
  void OnFrame() override;

 private:
  static bool _shown;
  float _until = 0;
};

}  // namespace gelmo
