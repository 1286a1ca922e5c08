// SDL's allocations with large blocks kept across a change of pictures: a block SDL frees
// while blocks are kept serves its next large request in place, and nothing else changes.
#include "platform/sdl/sdl_memory.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace gelmo {
namespace {

constexpr size_t kMiB = size_t(1) << 20;

struct Keeping : ::testing::Test {
  void SetUp() override {
    SdlMemory::Install();
    ASSERT_TRUE(SdlMemory::Installed());
    SdlMemory::ReleaseKept();
  }
  void TearDown() override { SdlMemory::ReleaseKept(); }
};

TEST_F(Keeping, AFreedLargeBlockServesTheNextLargeRequestItCanHold) {
  SdlMemory::KeepFreedBlocks();
  auto* big = static_cast<unsigned char*>(SDL_malloc(4 * kMiB));
  ASSERT_NE(big, nullptr);
  std::memset(big, 0xab, 4 * kMiB);
  SDL_free(big);
  EXPECT_GE(SdlMemory::keptBytes(), 4 * kMiB);
  const size_t reuses = SdlMemory::reuses();
  // Too large for it: a block of its own.
  void* larger = SDL_malloc(5 * kMiB);
  EXPECT_NE(larger, big);
  EXPECT_EQ(SdlMemory::reuses(), reuses);
  // Held: that block serves it, trimmed, and zeroed for a calloc.
  auto* zeroed = static_cast<unsigned char*>(SDL_calloc(3, kMiB));
  ASSERT_NE(zeroed, nullptr);
  // (Trimmed in place by glibc on a machine of its own; under the sanitizers or an emulator the
  // allocator may move it, which is allowed.)
  EXPECT_EQ(SdlMemory::reuses(), reuses + 1);
  EXPECT_EQ(SdlMemory::keptBytes(), 0u);
  size_t nonZero = 0;
  for (size_t i = 0; i < 3 * kMiB; ++i) nonZero += zeroed[i] != 0;
  EXPECT_EQ(nonZero, 0u);
  // Grown, it is still known as large by its new size.
  auto* grown = static_cast<unsigned char*>(SDL_realloc(zeroed, 6 * kMiB));
  ASSERT_NE(grown, nullptr);
  std::memset(grown, 1, 6 * kMiB);
  SDL_free(grown);
  EXPECT_GE(SdlMemory::keptBytes(), 6 * kMiB);
  SDL_free(larger);
  SdlMemory::ReleaseKept();
  EXPECT_EQ(SdlMemory::keptBytes(), 0u);
}

TEST_F(Keeping, OnlyLargeBlocksFreedWhileKeepingAreHeldAndNeverPastTheLimit) {
  void* before = SDL_malloc(2 * kMiB);
  void* small = SDL_malloc(1000);
  SDL_free(before);  // not keeping yet
  EXPECT_EQ(SdlMemory::keptBytes(), 0u);
  SdlMemory::KeepFreedBlocks();
  SDL_free(small);
  EXPECT_EQ(SdlMemory::keptBytes(), 0u);
  constexpr size_t kBlock = 8 * kMiB;
  void* blocks[SdlMemory::kMostKept / kBlock + 2];
  for (void*& b : blocks) b = SDL_malloc(kBlock);
  for (void* b : blocks) SDL_free(b);
  EXPECT_LE(SdlMemory::keptBytes(), SdlMemory::kMostKept);
  EXPECT_GE(SdlMemory::keptBytes(), SdlMemory::kMostKept - kBlock);
  SdlMemory::ReleaseKept();
  EXPECT_EQ(SdlMemory::keptBytes(), 0u);
  void* after = SDL_malloc(2 * kMiB);
  SDL_free(after);  // keeping has stopped
  EXPECT_EQ(SdlMemory::keptBytes(), 0u);
}

TEST_F(Keeping, ASmallBlockFreedInsideADrawServesTheNextOneItFits) {
  // A turned copy's scratch surface, made and freed in every frame it is drawn.
#if defined(__GLIBC__)
  SdlMemory::ReleaseScratch();  // room for the block below, whatever ran before
  EXPECT_EQ(SdlMemory::scratchBytes(), 0u);
  const size_t before = SdlMemory::scratchReuses();
  auto* a = static_cast<unsigned char*>(SDL_malloc(90000));
  ASSERT_NE(a, nullptr);
  std::memset(a, 0x5a, 90000);
  SDL_free(a);
  auto* b = static_cast<unsigned char*>(SDL_malloc(88000));  // another angle, a little smaller
  EXPECT_EQ(b, a);
  EXPECT_GE(SdlMemory::scratchReuses(), before + 1);  // helpers may take held blocks too
  auto* zeroed = static_cast<unsigned char*>(SDL_calloc(1, 64));
  ASSERT_NE(zeroed, nullptr);
  SDL_free(zeroed);
  auto* again = static_cast<unsigned char*>(SDL_calloc(8, 8));
  ASSERT_NE(again, nullptr);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(again[i], 0) << "a block handed out again by calloc is cleared";
  SDL_free(again);
  // A far smaller request does not take a large block, and what is held stays bounded.
  SDL_free(b);
  void* tiny = SDL_malloc(16);
  EXPECT_NE(tiny, static_cast<void*>(b));
  SDL_free(tiny);
  std::vector<void*> many;
  for (size_t i = 0; i < 2 * SdlMemory::kScratchBlocks; ++i) many.push_back(SDL_malloc(200000));
  for (void* p : many) SDL_free(p);
  EXPECT_LE(SdlMemory::scratchBytes(), SdlMemory::kMostScratch);
#else
  GTEST_SKIP() << "no usable size to go by";
#endif
}

// A texture's block reserved on another thread ahead of SDL's request: the request about its
// size takes it (its pages already the program's), SDL's other requests do not, and what is not
// taken goes back.
TEST_F(Keeping, AReservedBlockServesTheTextureItWasReservedForAndNothingMuchSmaller) {
  SdlMemory::ReleaseReserved();
  const size_t bytes = SdlMemory::TextureBlockBytes(1024, 1024);
  std::thread helper([&] { SdlMemory::Reserve(bytes, true); });
  helper.join();
  EXPECT_EQ(SdlMemory::reservedBytes(), bytes);
  const size_t taken = SdlMemory::reservedTaken();
  // Too small for it to go there: a sky's block must not serve a label.
  void* small = SDL_malloc(2 * kMiB);
  EXPECT_EQ(SdlMemory::reservedTaken(), taken);
  // Too large for it.
  void* larger = SDL_malloc(bytes + kMiB);
  EXPECT_EQ(SdlMemory::reservedTaken(), taken);
  // The texture's own request (its pixels and SDL's alignment) takes it.
  auto* texture = static_cast<unsigned char*>(SDL_malloc(size_t(1024) * 1024 * 4 + 72));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(SdlMemory::reservedTaken(), taken + 1);
  EXPECT_EQ(SdlMemory::reservedBytes(), 0u);
  std::memset(texture, 7, size_t(1024) * 1024 * 4 + 72);
  SDL_free(texture);
  SDL_free(larger);
  SDL_free(small);
  // Small requests are never reserved; one not taken is given back.
  SdlMemory::Reserve(1000, false);
  EXPECT_EQ(SdlMemory::reservedBytes(), 0u);
  SdlMemory::Reserve(bytes, false);
  EXPECT_EQ(SdlMemory::ReleaseReserved(), bytes);
  // Within a load that keeps the last scene's blocks, one of them serves the texture: none is
  // reserved beside it, unless the texture comes after the load (when those blocks are gone).
  SdlMemory::KeepFreedBlocks();
  SDL_free(SDL_malloc(bytes + kMiB));
  SdlMemory::Reserve(bytes, true);
  EXPECT_EQ(SdlMemory::reservedBytes(), 0u);
  SdlMemory::Reserve(bytes, false);
  EXPECT_EQ(SdlMemory::reservedBytes(), bytes);
  SdlMemory::ReleaseKept();
  SdlMemory::ReleaseReserved();
  EXPECT_EQ(SdlMemory::reservedBytes(), 0u);
  // Never past the limit.
  for (int i = 0; i < 4; ++i) SdlMemory::Reserve(SdlMemory::kMostReserved / 3, false);
  EXPECT_LE(SdlMemory::reservedBytes(), SdlMemory::kMostReserved);
  SdlMemory::ReleaseReserved();
}

}  // namespace
}  // namespace gelmo
