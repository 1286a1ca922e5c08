#include "platform/sdl/sdl_memory.hpp"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#if defined(__GLIBC__) || defined(__ANDROID__) || defined(__EMSCRIPTEN__)
#include <malloc.h>
#define GELMO_HAS_USABLE_SIZE 1
#endif
#include <mutex>
#include <unordered_map>
#include <vector>

namespace gelmo::SdlMemory {
namespace {

SDL_malloc_func g_malloc = nullptr;
SDL_calloc_func g_calloc = nullptr;
SDL_realloc_func g_realloc = nullptr;
SDL_free_func g_free = nullptr;
std::atomic<bool> g_installed{false};
std::atomic<bool> g_keeping{false};
std::atomic<size_t> g_reuses{0};

struct Block {
  void* p;
  size_t size;
};
// Made at Install and never destroyed: SDL may free memory while the program exits.
struct Books {
  std::mutex mutex;
  std::unordered_map<void*, size_t> live;  // large blocks SDL holds, with their sizes
  std::vector<Block> kept;
  size_t keptBytes = 0;
  Block scratch[kScratchBlocks] = {};  // p null: a free slot; size: what the block holds
  size_t scratchBytes = 0;
  std::vector<Block> reserved;  // touched ahead, for SDL's next large requests
  size_t reservedBytes = 0;
};
Books* g_books = nullptr;
std::atomic<size_t> g_scratchReuses{0};
std::atomic<size_t> g_reservedTaken{0};

// A held scratch block for `n` bytes (at most twice as large), taken out; null when none fits.
void* TakeScratch(size_t n) {
#if GELMO_HAS_USABLE_SIZE
  if (n == 0 || n >= kLargeBlock) return nullptr;
  std::lock_guard<std::mutex> lock(g_books->mutex);
  Block* best = nullptr;
  for (Block& b : g_books->scratch)
    if (b.p && b.size >= n && b.size <= 2 * n + 64 && (!best || b.size < best->size)) best = &b;
  if (!best) return nullptr;
  void* p = best->p;
  g_books->scratchBytes -= best->size;
  *best = {};
  ++g_scratchReuses;
  return p;
#else
  (void)n;
  return nullptr;
#endif
}

// Holds a small block SDL freed; false when no slot or room is left (the caller frees it).
bool HoldScratch(void* p) {
#if GELMO_HAS_USABLE_SIZE
  const size_t size = malloc_usable_size(p);
  if (size == 0 || size >= kLargeBlock) return false;
  std::lock_guard<std::mutex> lock(g_books->mutex);
  if (g_books->scratchBytes + size > kMostScratch) return false;
  for (Block& b : g_books->scratch)
    if (!b.p) {
      b = {p, size};
      g_books->scratchBytes += size;
      return true;
    }
  return false;
#else
  (void)p;
  return false;
#endif
}

void Record(void* p, size_t n) {
  if (!p || n < kLargeBlock) return;
  std::lock_guard<std::mutex> lock(g_books->mutex);
  g_books->live[p] = n;
}

// The smallest held block of at least `n` bytes, taken out; null when there is none.
void* TakeKept(size_t n) {
  std::lock_guard<std::mutex> lock(g_books->mutex);
  std::vector<Block>& kept = g_books->kept;
  size_t best = kept.size();
  for (size_t i = 0; i < kept.size(); ++i)
    if (kept[i].size >= n && (best == kept.size() || kept[i].size < kept[best].size)) best = i;
  if (best == kept.size()) return nullptr;
  Block b = kept[best];
  kept[best] = kept.back();
  kept.pop_back();
  g_books->keptBytes -= b.size;
  return b.p;
}

void* Reused(size_t n) {
  if (n < kLargeBlock || !g_keeping.load(std::memory_order_relaxed)) return nullptr;
  void* p = TakeKept(n);
  if (!p) return nullptr;
  ++g_reuses;
  // Trimmed in place: the allocator gives the tail back and the pages in front stay.
  if (void* q = g_realloc(p, n)) return q;
  g_free(p);
  return nullptr;
}

// A reserved block for a large request of `n` bytes: at least n, and not much more (a block
// reserved for a sky must not go to a request a tenth its size).
void* TakeReserved(size_t n) {
  if (n < kLargeBlock) return nullptr;
  std::lock_guard<std::mutex> lock(g_books->mutex);
  std::vector<Block>& r = g_books->reserved;
  size_t best = r.size();
  for (size_t i = 0; i < r.size(); ++i)
    if (r[i].size >= n && r[i].size - n <= std::max<size_t>(n / 8, 64 << 10) &&
        (best == r.size() || r[i].size < r[best].size))
      best = i;
  if (best == r.size()) return nullptr;
  void* p = r[best].p;
  g_books->reservedBytes -= r[best].size;
  r[best] = r.back();
  r.pop_back();
  ++g_reservedTaken;
  return p;
}

void* SDLCALL Malloc(size_t n) {
  void* p = Reused(n);
  if (!p) p = TakeReserved(n);
  if (!p) p = TakeScratch(n);
  if (!p) p = g_malloc(n);
  Record(p, n);
  return p;
}

void* SDLCALL Calloc(size_t count, size_t size) {
  const size_t n = count * size;
  const bool large = size != 0 && n / size == count && n >= kLargeBlock;
  const bool sized = size != 0 && n / size == count;
  void* p = large ? Reused(n) : sized ? TakeScratch(n) : nullptr;
  if (!p && large) p = TakeReserved(n);
  if (p) SDL_memset(p, 0, n);
  else p = g_calloc(count, size);
  if (large) Record(p, n);
  return p;
}

// Forgets `p` as a live large block; its size, or 0 when it was not one.
size_t Forget(void* p) {
  std::lock_guard<std::mutex> lock(g_books->mutex);
  auto it = g_books->live.find(p);
  if (it == g_books->live.end()) return 0;
  size_t n = it->second;
  g_books->live.erase(it);
  return n;
}

void* SDLCALL Realloc(void* p, size_t n) {
  const size_t old = p ? Forget(p) : 0;
  void* q = g_realloc(p, n);
  if (!q && n > 0) {
    Record(p, old);  // it failed: the old block is still SDL's, as it was
    return q;
  }
  Record(q, n);
  return q;
}

void SDLCALL Free(void* p) {
  if (!p) return;
  const size_t size = Forget(p);
  if (size == 0 && HoldScratch(p)) return;
  if (size >= kLargeBlock && g_keeping.load(std::memory_order_relaxed)) {
    std::lock_guard<std::mutex> lock(g_books->mutex);
    if (g_keeping.load(std::memory_order_relaxed) && g_books->keptBytes + size <= kMostKept) {
      g_books->kept.push_back({p, size});
      g_books->keptBytes += size;
      return;
    }
  }
  g_free(p);
}

}  // namespace

void Install() {
  static std::once_flag once;
  std::call_once(once, [] {
    g_books = new Books();
    g_books->kept.reserve(64);
    g_books->reserved.reserve(64);
    SDL_GetMemoryFunctions(&g_malloc, &g_calloc, &g_realloc, &g_free);
    if (SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free) == 0) g_installed = true;
  });
}

bool Installed() {
  return g_installed.load();
}

void KeepFreedBlocks() {
  if (g_installed.load()) g_keeping = true;
}

void ReleaseKept() {
  if (!g_installed.load()) return;
  std::vector<Block> blocks;
  {
    std::lock_guard<std::mutex> lock(g_books->mutex);
    g_keeping = false;
    blocks.swap(g_books->kept);
    g_books->kept.reserve(64);
    g_books->keptBytes = 0;
  }
  for (const Block& b : blocks) g_free(b.p);
}

size_t keptBytes() {
  if (!g_installed.load()) return 0;
  std::lock_guard<std::mutex> lock(g_books->mutex);
  return g_books->keptBytes;
}

size_t reuses() {
  return g_reuses.load();
}

size_t scratchReuses() {
  return g_scratchReuses.load();
}

void ReleaseScratch() {
  if (!g_installed.load()) return;
  Block held[kScratchBlocks];
  {
    std::lock_guard<std::mutex> lock(g_books->mutex);
    std::copy(std::begin(g_books->scratch), std::end(g_books->scratch), held);
    std::fill(std::begin(g_books->scratch), std::end(g_books->scratch), Block{});
    g_books->scratchBytes = 0;
  }
  for (const Block& b : held)
    if (b.p) g_free(b.p);
}

size_t TextureBlockBytes(int w, int h) {
  // SDL pads a surface's pixels for its vector instructions and keeps a pointer in front.
  return size_t(std::max(w, 0)) * size_t(std::max(h, 0)) * 4 + 4096;
}

void Reserve(size_t bytes, bool unlessKept) {
  if (!g_installed.load() || bytes < kLargeBlock) return;
  {
    std::lock_guard<std::mutex> lock(g_books->mutex);
    if (g_books->reservedBytes + bytes > kMostReserved || g_books->reserved.size() >= 64) return;
    // A block the last scene's pictures left, held for the new ones, is the program's already:
    // reserving another beside it would only hold both.
    if (unlessKept && g_keeping.load(std::memory_order_relaxed))
      for (const Block& b : g_books->kept)
        if (b.size >= bytes) return;
  }
  auto* p = static_cast<unsigned char*>(g_malloc(bytes));
  if (!p) return;
  // One write a page brings each in; SDL clears the block itself when it takes it.
  for (size_t at = 0; at < bytes; at += 4096) p[at] = 0;
  p[bytes - 1] = 0;
  {
    std::lock_guard<std::mutex> lock(g_books->mutex);
    if (g_books->reservedBytes + bytes <= kMostReserved && g_books->reserved.size() < 64) {
      g_books->reserved.push_back({p, bytes});
      g_books->reservedBytes += bytes;
      return;
    }
  }
  g_free(p);  // another thread filled the room meanwhile
}

size_t ReleaseReserved() {
  if (!g_installed.load()) return 0;
  std::vector<Block> blocks;
  size_t bytes = 0;
  {
    std::lock_guard<std::mutex> lock(g_books->mutex);
    blocks.swap(g_books->reserved);
    g_books->reserved.reserve(64);
    bytes = g_books->reservedBytes;
    g_books->reservedBytes = 0;
  }
  for (const Block& b : blocks) g_free(b.p);
  return bytes;
}

size_t reservedBytes() {
  if (!g_installed.load()) return 0;
  std::lock_guard<std::mutex> lock(g_books->mutex);
  return g_books->reservedBytes;
}

size_t reservedTaken() {
  return g_reservedTaken.load();
}

size_t scratchBytes() {
  if (!g_installed.load()) return 0;
  std::lock_guard<std::mutex> lock(g_books->mutex);
  return g_books->scratchBytes;
}

}  // namespace gelmo::SdlMemory
