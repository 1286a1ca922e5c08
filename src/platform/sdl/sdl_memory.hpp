// SDL's allocations, with large blocks kept across a scene's change of pictures.
//
// A scene load frees the last scene's textures and makes the new scene's at once. Memory fresh
// from the system costs a page fault per page on first touch, which on some machines is more
// than the copy that fills it (a screen-sized texture: 9 ms of faults beside half a millisecond
// of clearing). While blocks are kept (KeepFreedBlocks to ReleaseKept, around the change), a
// large block SDL frees is held instead, and SDL's next large request it can hold takes it,
// trimmed to the size asked for: the new scene's background lands in the pages of the old
// one. Everything else goes straight to the allocator SDL had before.
#pragma once

#include <cstddef>

namespace gelmo::SdlMemory {

// Blocks of at least this many bytes are kept.
constexpr size_t kLargeBlock = 1 << 20;
// Kept bytes past this are freed at once.
constexpr size_t kMostKept = size_t(64) << 20;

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

}  // namespace gelmo::SdlMemory
