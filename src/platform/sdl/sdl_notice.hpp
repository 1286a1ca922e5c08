// A small window of its own that shows one line of text for a few seconds, for the moments
// before the game's window exists: a second copy of the game says there why it stops. It closes
// early on a click, a key or the window's close button.
#pragma once

#include <string>

namespace gelmo {

// Shows `text` centred in the game's font (read from `fontPath`) for `seconds`, then closes.
// False, having shown nothing, when there is no desktop to show it on or the font cannot be used.
bool ShowNoticeWindow(const std::string& fontPath, const std::string& text, double seconds);

}  // namespace gelmo
