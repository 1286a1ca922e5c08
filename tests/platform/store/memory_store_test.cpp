/*
 * Checks the in-memory store by itself, then the static Store calls that pass through to whichever
 * store is installed. The first tests each build their own MemoryStore, so no keys carry over
 * between them. The last one changes state shared by the whole process and ends with no store
 * installed.
 */
#include "platform/store/memory_store.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/store.hpp"

namespace gelmo {
namespace {

TEST(MemoryStore, KeepsEachValueWithItsType) {
  MemoryStore store;
  EXPECT_FALSE(store.HasKey("money"));
  EXPECT_EQ(store.GetInt("money"), 0);
  EXPECT_EQ(store.GetInt("Vibrate", 1), 1);
  EXPECT_EQ(store.GetFloat("MusicVolume", 0.5f), 0.5f);

  store.SetInt("money", -7);
  store.SetFloat("MusicVolume", 0.25f);
  EXPECT_TRUE(store.HasKey("money"));
  EXPECT_EQ(store.GetInt("money", 3), -7);
  EXPECT_EQ(store.GetFloat("MusicVolume", 0.5f), 0.25f);
  // Reading with the other type gives the fallback, not a reinterpretation of the bits.
  EXPECT_EQ(store.GetFloat("money", 9.0f), 9.0f);
  EXPECT_EQ(store.GetInt("MusicVolume", 4), 4);

  // A later write of the other type replaces the value and its type.
  store.SetFloat("money", 1.5f);
  EXPECT_EQ(store.GetInt("money", 4), 4);
  EXPECT_EQ(store.GetFloat("money"), 1.5f);
  EXPECT_TRUE(store.Flush());
  EXPECT_TRUE(store.CommitPending());
}

TEST(MemoryStore, KeysCompareExactly) {
  MemoryStore store;
  store.SetInt("skin_1", 1);
  EXPECT_FALSE(store.HasKey("skin_10"));
  EXPECT_FALSE(store.HasKey("Skin_1"));
  // The view is seven characters long, "skin_1" and a null, so the whole length counts and this is
  // another key.
  EXPECT_FALSE(store.HasKey(std::string_view("skin_1\0", 7)));
  store.SetInt(std::string_view("a\0b", 3), 5);
  EXPECT_EQ(store.GetInt(std::string_view("a\0b", 3)), 5);
  // A key cut off at its null character would be found here.
  EXPECT_FALSE(store.HasKey("a"));
}

TEST(MemoryStore, FloatsKeepTheirExactBits) {
  MemoryStore store;
  store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  store.SetFloat("negzero", -0.0f);
  // NaN is unequal even to itself and -0.0f equals 0.0f, so a plain comparison could check
  // neither. The fallback of 1.0f has a clear sign bit, so a lost key fails too.
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
  EXPECT_TRUE(std::signbit(store.GetFloat("negzero", 1.0f)));
}

TEST(StoreFacade, UsesOneSharedMemoryStoreUntilAStoreIsInstalled) {
  Store::Install(nullptr);
  Store::SetInt("facade_probe", 41);
  EXPECT_EQ(&Store::Get(), &Store::Get());
  EXPECT_EQ(Store::GetInt("facade_probe"), 41);

  MemoryStore installed;
  // The facade hands back this very object, not a copy, so it must be uninstalled before the local
  // goes away.
  Store::Install(&installed);
  EXPECT_EQ(&Store::Get(), &installed);
  EXPECT_FALSE(Store::HasKey("facade_probe"));
  Store::SetFloat("SoundVolume", 0.0f);
  EXPECT_TRUE(installed.HasKey("SoundVolume"));
  EXPECT_TRUE(Store::Flush());

  // Uninstalling goes back to the shared store, which kept its value.
  Store::Install(nullptr);
  EXPECT_EQ(Store::GetInt("facade_probe"), 41);
  EXPECT_FALSE(Store::HasKey("SoundVolume"));
}

}  // namespace
}  // namespace gelmo
