// Everything the game makes for itself at start-up: the pictures and the sound clips.
#pragma once

namespace gelmo {

// Draws every sprite and synthesizes every clip, the two on separate threads (their
// registries are independent and neither logs), and returns when both are done.
void BuildContent();

}  // namespace gelmo
