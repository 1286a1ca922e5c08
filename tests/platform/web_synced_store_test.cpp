// The page's store writes its folder out to the browser's storage after a commit that changed
// something, and only then; without the browser's storage it plays on and says it cannot save.
#include <gtest/gtest.h>

#include <memory>

#include "platform/store/memory_store.hpp"
#include "platform/web/web_saves.hpp"

namespace {

using gelmo::MemoryStore;
using gelmo::web::SyncedStore;

int g_syncs = 0;
void CountSync() {
  ++g_syncs;
}

TEST(WebSyncedStore, WritesTheFolderOutAfterEachCommitThatChangedSomething) {
  g_syncs = 0;
  SyncedStore store(std::make_unique<MemoryStore>(), true, CountSync);
  EXPECT_TRUE(store.CommitPending());
  EXPECT_EQ(g_syncs, 0) << "nothing changed: nothing to write";
  store.SetInt("money", 12);
  EXPECT_EQ(g_syncs, 0) << "a write alone is not yet a commit";
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(g_syncs, 1);
  EXPECT_TRUE(store.CommitPending());
  EXPECT_EQ(g_syncs, 1) << "written out already";
  store.SetFloat("MusicVolume", 0);
  store.SetInt("best", 3);
  EXPECT_TRUE(store.CommitPending());
  EXPECT_EQ(g_syncs, 2) << "two writes, one commit: one write-out";
  EXPECT_EQ(store.GetInt("money"), 12);
  EXPECT_EQ(store.GetFloat("MusicVolume", 1), 0);
  EXPECT_TRUE(store.CanSave());
}

TEST(WebSyncedStore, WithoutTheBrowsersStorageItPlaysOnAndSaysItCannotSave) {
  g_syncs = 0;
  SyncedStore store(std::make_unique<MemoryStore>(), false, CountSync);
  store.SetInt("money", 5);
  EXPECT_FALSE(store.Flush()) << "a flush that reaches no disk is not reported as done";
  EXPECT_FALSE(store.CanSave());
  EXPECT_EQ(store.GetInt("money"), 5) << "the value still plays from memory";
}

}  // namespace
