// The trace's "ads" entry: whether a video is loaded, whether one is on screen, and the rewards
// the offers granted so far, oldest first:
//   "ads":{"loaded":true,"showing":false,"rewards":["continue","coins","skin 1"]},
// "showing" is false with a network other than the stand-in (it is the only one that says).
#pragma once

#include <string>

namespace gelmo {

// Appends the entry and the comma after it.
void AppendAdsTrace(std::string& out);

}  // namespace gelmo
