// SDL's allocations, with large blocks kept across a scene's change of pictures.
//
// A scene load frees the last scene's textures and makes the new scene's at once. Memory fresh
// from the system costs a page fault per page on first touch, which on some machines is more
// than the copy that fills it (a screen-sized texture: 9 ms of faults beside half a millisecond
// of clearing). While blocks are kept (KeepFreedBlocks to ReleaseKept, around the change), a
// large block SDL frees is held instead, and SDL's next large request it can hold takes it,
// trimmed to the size asked for: the new scene's background lands in the pages of the old
// one.
//
// SDL's software renderer also makes scratch surfaces inside a draw (a turned copy is rotated
// into a fresh surface, then blitted and freed) and frees them before the draw returns: every
// frame with a turned sprite would call the system's allocator a few times. The last few blocks
// of less than kLargeBlock that SDL freed are held (kScratchBlocks, kMostScratch bytes at most)
// and serve its next requests they fit (a block at most twice the size asked for). Everything
// else goes straight to the allocator SDL had before.
//
// A large texture SDL makes on the main thread is a large block of fresh memory that SDL clears:
// a page fault for every page first touched (a screen-sized sky at 1440x2560: 20 ms and more in
// one frame). A helper that knows such a texture is coming reserves its block ahead (Reserve:
// allocated and every page touched there), and SDL's next large request it fits is served from
// it, so the main thread only clears pages the program already has.
#pragma once

#include <cstddef>

namespace gelmo::SdlMemory {

// Blocks of at least this many bytes are kept.
constexpr size_t kLargeBlock = 1 << 20;
// Kept bytes past this are freed at once.
constexpr size_t kMostKept = size_t(64) << 20;

constexpr size_t kScratchBlocks = 24;
constexpr size_t kMostScratch = size_t(4) << 20;

// Puts these functions in front of the allocator SDL has (once). Blocks SDL allocated before
// go back to it as they always would. Without it the calls below do nothing.
void Install();
bool Installed();
// From now on large blocks SDL frees are held for its next large requests.
void KeepFreedBlocks();
// Stops keeping, and frees the blocks still held.
void ReleaseKept();
// Bytes held now, and how many requests were served from held blocks so far.
size_t keptBytes();
size_t reuses();
// Requests served from the scratch blocks so far, and the bytes they hold now.
size_t scratchReuses();
size_t scratchBytes();
// Frees the scratch blocks held now.
void ReleaseScratch();

// Blocks reserved and not yet taken are held up to this many bytes; Reserve does nothing past it.
constexpr size_t kMostReserved = size_t(96) << 20;
// Bytes a texture of w x h pixels of 4 bytes asks SDL's allocator for, with room for its alignment.
size_t TextureBlockBytes(int w, int h);
// Allocates a block of `bytes` (at least kLargeBlock) and touches its pages on the calling thread,
// to serve SDL's next large request of about that size (any thread; nothing without Install).
// `unlessKept`: nothing while a block freed and kept could serve it (a texture made within the
// load that keeps them; one made later would find them gone).
void Reserve(size_t bytes, bool unlessKept);
// Frees the reserved blocks not taken; how many bytes they held.
size_t ReleaseReserved();
// Bytes reserved and not yet taken, and requests served from reserved blocks so far.
size_t reservedBytes();
size_t reservedTaken();

}  // namespace gelmo::SdlMemory
