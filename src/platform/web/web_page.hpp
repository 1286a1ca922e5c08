// The browser's side of the game's loop and lifecycle. The browser calls the game once per
// animation frame (no loop of our own, no waiting: the page's one thread must return to the
// browser for anything to show). A page that is hidden (another tab, the phone's home screen)
// or left tells the game as a phone going to the background does.
#pragma once

namespace gelmo::web {

using PageCallback = void (*)(void* context);

// Runs `frame` at every animation frame from now on; returns at once.
void RunFrames(PageCallback frame, void* context);
// `hidden` when the page is hidden or left, `shown` when it shows again.
void WatchPage(PageCallback hidden, PageCallback shown, void* context);
// Tells the page that a frame was shown (Module.gelmoFrames; the first takes the loading notice
// away), how many runs were started (Module.gelmoRuns) and how long the game's work for the
// frame took (appended to Module.gelmoWorkMs when the page keeps such a list), for the page's
// tests and measurements.
void FrameShown(int frames, int runs, double workMs);

}  // namespace gelmo::web
