/*
 * Reads and writes the completion flags through SaveKeys. Both setters go through Write, which
 * stores the number, flushes the store and then notifies the listeners.
 */
#include "tutorial/tutorial_data.hpp"

#include <string>

#include "platform/log.hpp"
#include "platform/store.hpp"

namespace gelmo {

// Only a stored 1 counts as complete; any other number reads as incomplete.
bool TutorialData::IsCompleteTutorial() {
  return SaveKeys::Read(SaveKeys::KeyCompleteTutorial) == 1;
}

void TutorialData::SetIsCompleteTutorial(bool value) {
  Write(SaveKeys::KeyCompleteTutorial, value);
}

bool TutorialData::IsCompleteBossTutorial() {
  return SaveKeys::Read(SaveKeys::KeyCompleteBossTutorial) == 1;
}

void TutorialData::SetIsCompleteBossTutorial(bool value) {
  Write(SaveKeys::KeyCompleteBossTutorial, value);
}

void TutorialData::Write(IntKey key, bool value) {
  SaveKeys::Write(key, value ? 1 : 0);
  // The flag stays in memory either way; the next commit retries a failed flush.
  if (!Store::Flush()) Log::Line("tutorial: could not save \"" + std::string(key.key) + "\" yet");
  // Raised even after a failed flush, once the new value has been written.
  if (ChangeData.HasListeners()) ChangeData.Raise();
}

}  // namespace gelmo
