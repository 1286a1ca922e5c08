// The trace's "tutorial" entry: {"active", "index", "complete", "bossComplete"} while a
// tutorial controller is in the scene, null otherwise.
#pragma once

#include <string>

namespace gelmo {

// Appends `"tutorial":{...}` (or `"tutorial":null`) to `out`; allocates only if `out` grows.
void AppendTutorialTrace(std::string& out);

}  // namespace gelmo
