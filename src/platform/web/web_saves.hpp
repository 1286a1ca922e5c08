// Saves in a browser: the save file lives in a folder that emscripten's IDBFS keeps in the
// page's IndexedDB, owned by one tab at a time. The folder is read back from IndexedDB before the store
// opens, and written to it after every commit that changed something and whenever the page is hidden or left,
// so a reload straight after a change finds it. A browser that gives the page no IndexedDB (a private window,
// storage blocked) plays on from memory and the store says it cannot save, which shows the game's notice.
#pragma once

#include <memory>

#include "platform/store.hpp"

namespace gelmo::web {

inline constexpr const char* kSaveFolder = "/save";

// Ready: the folder is this page's to write. InUse: another tab of the game owns the save (one
// owner per save, as the desktop's lock file keeps it: the browser's Web Locks here); this page
// read it and plays on from memory, never writing it back.
enum class SaveFolderState { Loading, Ready, Unavailable, InUse };

// Asks for the save's ownership, mounts the folder and starts reading it back; the state turns
// Ready (or InUse, or Unavailable) later, once the browser answers.
void StartLoadingSaves();
SaveFolderState saveFolderState();
// Writes the folder to IndexedDB; asked again while a write is under way, one more follows it.
void SyncSaves();
// Writes finished so far (for the page's tests, also as Module.gelmoSavesSynced).
int savesSynced();

// The store the game gets on a page: the real one, with the folder written out (`sync`,
// SyncSaves on a page) after each commit that changed something.
class SyncedStore final : public IStore {
 public:
  // `canSave` false: IndexedDB is not to be had, whatever the inner store manages in memory.
  SyncedStore(std::unique_ptr<IStore> inner, bool canSave, void (*sync)())
      : _inner(std::move(inner)), _canSave(canSave), _sync(sync) {}

  bool HasKey(std::string_view key) const override { return _inner->HasKey(key); }
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const override {
    return _inner->GetInt(key, fallback);
  }
  float GetFloat(std::string_view key, float fallback = 0.0f) const override {
    return _inner->GetFloat(key, fallback);
  }
  void SetInt(std::string_view key, int32_t value) override {
    _inner->SetInt(key, value);
    _changed = true;
  }
  void SetFloat(std::string_view key, float value) override {
    _inner->SetFloat(key, value);
    _changed = true;
  }
  bool Flush() override { return Synced(_inner->Flush()); }
  bool CommitPending() override { return Synced(_inner->CommitPending()); }
  bool CanSave() const override { return _canSave && _inner->CanSave(); }

 private:
  bool Synced(bool committed) {
    if (committed && _changed) {
      _changed = false;
      _sync();
    }
    return committed && _canSave;
  }

  std::unique_ptr<IStore> _inner;
  bool _canSave;
  void (*_sync)();
  bool _changed = false;
};

}  // namespace gelmo::web
