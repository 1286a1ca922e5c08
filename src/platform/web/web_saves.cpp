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
  var loaded = function(state) { Module["_gelmo_web_saves_loaded"](state); };
  // IDBFS stops the whole program when the browser has no IndexedDB at all: ask first.
  var idb = typeof window === "object" &&
            (window.indexedDB || window.mozIndexedDB || window.webkitIndexedDB || window.msIndexedDB);
  if (!idb) {
    loaded(0);
    return;
  }
  var asked = false;
  var read = function(owner) {
    if (asked) return;
    asked = true;
    try {
      try { FS.mkdir(path); } catch (e) {}
      FS.mount(IDBFS, {}, path);
      FS.syncfs(true, function(err) { loaded(err ? 0 : owner ? 1 : 3); });
    } catch (e) {
      loaded(0);
    }
  };
  // One tab owns the save: the first to ask holds the lock for as long as it lives (the browser
  // lets go when the tab closes or navigates away); a second tab gets none and only reads. A
  // reload may ask before the page it replaces has let go: asked again for a moment first.
  var locks = typeof navigator === "object" && navigator.locks;
  if (!locks || typeof locks.request !== "function") {
    read(true);
    return;
  }
  var tries = 0;
  var ask = function() {
    locks.request("gelmo-save", { ifAvailable: true }, function(lock) {
      if (!lock && ++tries < 8) {
        setTimeout(ask, 125);
        return null;
      }
      read(!!lock);
      return lock ? new Promise(function() {}) : null;
    }).catch(function() { read(true); });
  };
  try {
    ask();
  } catch (e) {
    read(true);
  }
});

EM_JS(void, gelmo_web_write_saves, (), {
  FS.syncfs(false, function(err) { Module["_gelmo_web_saves_written"](err ? 0 : 1); });
});

EM_JS(void, gelmo_web_tell_page, (int synced, int state), {
  Module["gelmoSavesSynced"] = synced;
  var was = Module["gelmoSaveState"];
  Module["gelmoSaveState"] = ["loading", "ready", "unavailable", "in use"][state];
  if (state === 3 && was !== "in use" && Module["onSaveInUse"]) Module["onSaveInUse"]();
});
// clang-format on

void TellPage() {
  gelmo_web_tell_page(g_synced, int(g_state));
}

}  // namespace

extern "C" {

// 1: read and this page's to write; 3: read, but another tab owns it; 0: no storage.
EMSCRIPTEN_KEEPALIVE void gelmo_web_saves_loaded(int state) {
  g_state = state == 1   ? SaveFolderState::Ready
            : state == 3 ? SaveFolderState::InUse
                         : SaveFolderState::Unavailable;
  if (g_state == SaveFolderState::Unavailable)
    Log::Line("store: the browser keeps no storage for this page; progress lives in memory only");
  if (g_state == SaveFolderState::InUse)
    Log::Line(
        "store: Gelmo is already running in another tab, which owns the save; progress made here lives in "
        "memory only");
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
