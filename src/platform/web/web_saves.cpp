#include "platform/web/web_saves.hpp"

#include <emscripten.h>

#include <cmath>

#include "platform/log.hpp"

namespace gelmo::web {

namespace {

SaveFolderState g_state = SaveFolderState::Loading;
bool g_writing = false;  // a write to IndexedDB is under way
bool g_again = false;    // and another was asked for meanwhile
int g_synced = 0;

// clang-format off
EM_JS(void, gelmo_web_mount_saves, (const char* folder), {
  var path = UTF8ToString(folder);
  // IDBFS stops the whole program when the browser has no IndexedDB at all: ask first.
  var idb = typeof window === "object" &&
            (window.indexedDB || window.mozIndexedDB || window.webkitIndexedDB || window.msIndexedDB);
  if (!idb) {
    Module["_gelmo_web_saves_loaded"](0);
    return;
  }
  try {
    try { FS.mkdir(path); } catch (e) {}
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, function(err) { Module["_gelmo_web_saves_loaded"](err ? 0 : 1); });
  } catch (e) {
    Module["_gelmo_web_saves_loaded"](0);
  }
});

EM_JS(void, gelmo_web_write_saves, (), {
  FS.syncfs(false, function(err) { Module["_gelmo_web_saves_written"](err ? 0 : 1); });
});

EM_JS(void, gelmo_web_tell_page, (int synced, int state), {
  Module["gelmoSavesSynced"] = synced;
  Module["gelmoSaveState"] = ["loading", "ready", "unavailable"][state];
});
// clang-format on

void TellPage() {
  gelmo_web_tell_page(g_synced, int(g_state));
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void gelmo_web_saves_loaded(int ok) {
  g_state = ok ? SaveFolderState::Ready : SaveFolderState::Unavailable;
  if (!ok) Log::Line("store: the browser keeps no storage for this page; progress lives in memory only");
  TellPage();
}

EMSCRIPTEN_KEEPALIVE void gelmo_web_saves_written(int ok) {
  g_writing = false;
  if (ok) {
    ++g_synced;
  } else {
    Log::Line("store: the save could not be written to the browser's storage");
  }
  TellPage();
  if (g_again) {
    g_again = false;
    SyncSaves();
  }
}

// A saved value as the game reads it (an integer or a float; NaN for a key never saved), for
// the page's tests.
EMSCRIPTEN_KEEPALIVE double gelmo_web_saved_value(const char* key) {
  if (!Store::HasKey(key)) return std::nan("");
  const float f = Store::GetFloat(key, std::nanf(""));
  return std::isnan(f) ? double(Store::GetInt(key)) : double(f);
}

}  // extern "C"

void StartLoadingSaves() {
  g_state = SaveFolderState::Loading;
  TellPage();
  gelmo_web_mount_saves(kSaveFolder);
}

SaveFolderState saveFolderState() {
  return g_state;
}

int savesSynced() {
  return g_synced;
}

void SyncSaves() {
  if (g_state != SaveFolderState::Ready) return;
  if (g_writing) {
    g_again = true;
    return;
  }
  g_writing = true;
  gelmo_web_write_saves();
}

}  // namespace gelmo::web
