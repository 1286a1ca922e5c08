// Everything the game makes for itself at start-up: the pictures and the sound clips.
#pragma once

#include "platform/worker_pool.hpp"

namespace gelmo {

// Draws every sprite and synthesizes every clip, the two side by side on the program's helpers
// (their registries are independent and neither logs), and returns when both are done.
void BuildContent();

// The same, in the background on a helper (without helpers: in Wait), started on construction,
// so the window can open meanwhile.
// Wait (or the destructor) returns when everything is registered; nothing may read the
// sprite or clip registries before.
class ContentBuild {
 public:
  ContentBuild();
  ~ContentBuild() { Wait(); }
  ContentBuild(const ContentBuild&) = delete;
  ContentBuild& operator=(const ContentBuild&) = delete;
  void Wait();

 private:
  WorkerPool::Group _build;
};

}  // namespace gelmo
