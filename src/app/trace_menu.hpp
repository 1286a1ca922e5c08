#pragma once

#include <string>

namespace gelmo {

class World;

// Appends `"menu":{...},` to a trace line: the menu's screens, the shop's selection, the saved
// skin, mode, bonuses and run count, the side panel's x and the immortality switch; `"menu":null,`
// while no menu is loaded.
void AppendMenuTrace(World& world, std::string& out);

}  // namespace gelmo
