// The menu's screens: main, shop, skins and pre-game, the side panel, the score board and the
// developer controls. The object names are what an input script clicks and the built-in
// player presses (docs/scene_data.md lists them).
#pragma once

#include <string>

#include "data/scene_data.hpp"
#include "platform/object.hpp"

namespace gelmo {

class MenuAudioController;

// Shows the developer controls on the main screen in the menus built from now on (--dev).
void SetMenuDeveloperControls(bool shown);
bool MenuDeveloperControls();

// Builds the menu's screens under `canvas` and returns their controller.
MenuAudioController* BuildMenuScreens(const SceneData& data, Transform* canvas);

// Adds a control to the side panel of the menu being built, in its next free place down the
// column, and returns it: a 150 x 150 element the caller gives its picture, button and
// component. Places are taken in call order.
SceneObject* AddSidePanelControl(const std::string& name);

// Adds an element in the free place under a skin button of the shop being built (the room
// left for a video offer under Bunny, Crown and Smile) and returns it: 190 x 120, clear of the
// row below.
SceneObject* AddShopOffer(int skinId, const std::string& name);

}  // namespace gelmo
