#include "platform/web/web_page.hpp"

#include <emscripten.h>

namespace gelmo::web {

namespace {

PageCallback g_hidden = nullptr;
PageCallback g_shown = nullptr;
void* g_pageContext = nullptr;

// clang-format off
EM_JS(void, gelmo_web_watch_page, (), {
  document.addEventListener("visibilitychange", function() {
    if (document.visibilityState === "hidden") Module["_gelmo_web_page_hidden"]();
    else Module["_gelmo_web_page_shown"]();
  });
  // Leaving the page (or the browser keeping it frozen in its history) may give no later chance.
  window.addEventListener("pagehide", function() { Module["_gelmo_web_page_hidden"](); });
});

EM_JS(void, gelmo_web_frame_shown, (int frames, int runs, double workMs), {
  Module["gelmoFrames"] = frames;
  Module["gelmoRuns"] = runs;
  if (Module["gelmoWorkMs"]) Module["gelmoWorkMs"].push(workMs);
  if (frames === 1 && Module["onFirstFrame"]) Module["onFirstFrame"]();
});
// clang-format on

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void gelmo_web_page_hidden() {
  if (g_hidden) g_hidden(g_pageContext);
}
EMSCRIPTEN_KEEPALIVE void gelmo_web_page_shown() {
  if (g_shown) g_shown(g_pageContext);
}
}

void RunFrames(PageCallback frame, void* context) {
  // 0 frames a second: the browser's animation frame paces the loop.
  emscripten_set_main_loop_arg(frame, context, 0, false);
}

void WatchPage(PageCallback hidden, PageCallback shown, void* context) {
  g_hidden = hidden;
  g_shown = shown;
  g_pageContext = context;
  gelmo_web_watch_page();
}

void FrameShown(int frames, int runs, double workMs) {
  gelmo_web_frame_shown(frames, runs, workMs);
}

}  // namespace gelmo::web
