#pragma once

namespace gelmo {

// Seeds the saved data on a fresh install: the default skin owned and selected, best score and
// coins at 0. Runs on every start of the menu scene and changes nothing once the keys exist;
// nothing is flushed (the store commits at the next scene load).
void InitFirstLaunch();

}  // namespace gelmo
