// The sprite textures of the SDL renderer, in two kinds.
//
// A base texture per sprite, at the picture's own size: it serves the rare draws that cannot
// use a prepared picture (a real rotation is still drawn from a prepared picture when one is at
// hand, see below). It is made the first time such a draw needs it and goes with the scene's
// prepared pictures, so the registry's whole catalogue is never held as textures.
//
// Prepared pictures: a sprite already scaled to the pixel size it takes on screen, and mirrored
// or turned upside down if the draw asks for it, so the draw is a 1:1 copy. SDL's software
// renderer scales, flips and blends in one slow pass per draw (and allocates temporary surfaces
// for flips and for scaled copies cut by the screen's edge); a 1:1 copy is a plain blit. The
// scaling is done with the same SDL routine the renderer would use for the texture's scale mode,
// so the picture comes out as before. Pictures are keyed by (sprite, width, height, flips): a
// tile whose edges are snapped to whole pixels may take either of two neighbouring sizes as it
// scrolls; the renderer draws the one made for both (Near), a solid one a pixel short being made
// up by copying its last row or column once more. Each sprite holds only a few; a sprite drawn at
// ever new sizes (an animated scale) falls back to the base texture rather than building one
// per frame.
//
// When pictures are made: never inside a frame of play. When a scene loads the renderer asks
// for every picture the scene can show (PrepareNow), and they are scaled on several threads at
// once and uploaded before that frame is drawn. On SDL's software renderer an opaque picture
// (a background as large as the screen) is scaled straight into its texture's memory, so the
// main thread neither copies it nor waits for the system to hand it fresh memory. A picture asked for later
// that is not there yet (a size nobody foresaw) is scaled on a helpers in the background while the draw falls
// back to the base texture, and it is uploaded at the start of a later frame (Adopt).
//
// Each picture also knows whether every pixel is opaque (drawn without blending when its tint
// keeps full alpha) and, when it is mostly transparent, the bands of it that hold anything, so
// a large sparse layer blits only the part that shows; a mostly solid picture (a button, a card)
// knows the opaque rectangle in its middle, copied without blending. A banded picture's texture
// holds its bands only, packed in rows (a drifting layer of clouds keeps a few percent of its
// area), so it is only ever drawn band by band; a rotated draw asks for the whole picture.
#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/math.hpp"
#include "platform/sdl/frame_diff.hpp"
#include "platform/sprite.hpp"
#include "platform/worker_pool.hpp"

namespace gelmo {

// An allocator whose resize leaves new elements uninitialized: a picture's buffer is written in
// full by the scaling, and zeroing megabytes first would only cost another pass over them.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using PixelBuffer = std::vector<uint32_t, UninitializedAllocator<uint32_t>>;

class SdlSpriteCache {
 public:
  struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;                // the picture on screen
    int textureWidth = 0, textureHeight = 0;  // its texture (smaller when packed in bands)
    bool opaque = false;
    uint32_t tint = 0xffffffffu;            // the colour and alpha modulation last set on the texture
    bool blending = true;                   // the blend mode last set on the texture
    bool banded = false;                    // draw only the bands (maybe none), not the whole
    uint32_t firstBand = 0, bandCount = 0;  // into bands()
    // A rectangle inside the picture with no transparent pixel (empty when there is none worth
    // having): a button or a card is copied there without blending, and blended only around it.
    SDL_Rect core{0, 0, 0, 0};
    bool pending = false;  // being made on the helpers in the background
    bool made = false;     // a base texture made for a draw (goes with the scene)
  };
  // One prepared picture to make: a sprite at a pixel size, with its flips (see frame_plan.hpp).
  using PictureKey = WantedPicture;
  struct Source {
    Picture base;  // its size and opacity always; the texture only once Base() made it
    float pixelsPerUnit = 100;
    Vector2 pivot{0.5f, 0.5f};
    int prepared = 0;  // prepared pictures made of this sprite
    bool valid = false;
  };

  // A band: the part of a prepared picture worth copying (see frame_diff.hpp).
  using Band = PictureBand;

  static constexpr int kMaxPreparedPerSprite = 12;
  static constexpr int kMaxSide = 8192;
  static constexpr int kBandRows = 16;
  // The smallest share of a picture an opaque core must cover to be drawn apart.
  static constexpr double kCoreAtLeast = 0.4;
  // Pixels of background-made pictures uploaded per frame at most (about a millisecond). A
  // larger picture is taken up over several frames: its texture in one, then its rows at this
  // budget a frame.
  static constexpr size_t kAdoptPixelsPerFrame = 512 * 1024;
  // Pixels the helpers in the background keeps made and not yet taken up before it waits: uploads go at
  // the per-frame budget, so running further ahead would only hold a scene's worth of copies.
  static constexpr size_t kAheadPixels = 4 * kAdoptPixelsPerFrame;

  // Pictures are made on the pool's helpers; without helpers, on the calling thread in slices of
  // a frame (see Adopt and PrepareStep).
  SdlSpriteCache(SDL_Renderer* renderer, WorkerPool& pool);
  // Time a frame spends making pictures on the main thread where the pool has no helpers.
  static constexpr double kSliceSeconds = 0.004;
  ~SdlSpriteCache();
  SdlSpriteCache(const SdlSpriteCache&) = delete;
  SdlSpriteCache& operator=(const SdlSpriteCache&) = delete;

  // Takes in the registry's sprites (sizes and opacity; no texture yet) and forgets every
  // picture made so far.
  void Rebuild();
  void Clear();
  // Forgets the prepared pictures (the screen's scale changed, so their sizes are stale).
  void ClearPrepared();
  // Forgets the prepared pictures of one sprite (the scene no longer shows it). Its bands stay
  // in bands() until the next ClearPrepared.
  void DropPrepared(SpriteId id);

  // Null for an unknown sprite or one without pixels.
  Source* Get(SpriteId id) { return id < _sources.size() && _sources[id].valid ? &_sources[id] : nullptr; }
  // The sprite at exactly `width` x `height` pixels with the given flips. Null when it is not
  // there (it is then made on the helpers in the background) or cannot be made; draw Base() instead.
  // `whole`: every pixel of it in the texture (a rotated draw); otherwise a sparse picture may
  // come packed in bands, to be drawn only through them.
  Picture* Prepared(SpriteId id, int width, int height, bool flipX, bool flipY, bool whole = false);
  // The picture at exactly this size if it is made; nothing is queued.
  Picture* Ready(SpriteId id, int width, int height, bool flipX, bool flipY, bool whole = false);
  // A made picture a pixel off `width` x `height` in either side or both (the smaller sides
  // first); null when there is none. The snapped edges of a moving sprite give it one of two
  // neighbouring sizes from frame to frame: the one made serves both.
  Picture* Near(SpriteId id, int width, int height, bool flipX, bool flipY);
  // The sprite's base texture, made now if no draw needed it yet; null when it cannot be made.
  Picture* Base(SpriteId id);
  // Makes every picture of `keys` that is not there yet, on several threads, and uploads them
  // before returning (for a scene load).
  void PrepareNow(const std::vector<PictureKey>& keys);
  // The same over frames: the pictures are scaled on helper threads (opaque ones into textures
  // made here first), and PrepareStep, called once a frame, uploads those that are done until
  // all are; meanwhile the output can go on showing the last scene. One load at a time: a
  // second, or any call that forgets pictures, finishes or abandons the one under way.
  void PrepareBegin(const std::vector<PictureKey>& keys);
  // Uploads what the load under way has made; true once nothing of it is left (or none began).
  bool PrepareStep();
  // Waits for the load under way and uploads all of it.
  void FinishLoad();
  bool Loading() const { return _load != nullptr; }
  // Queues every picture of `keys` that is not there yet for the helpers in the background.
  void PrepareSoon(const std::vector<PictureKey>& keys);
  // Uploads the pictures the helpers in the background has finished (call at a frame boundary); how
  // many were taken up.
  int Adopt();
  // Waits until the helpers in the background has nothing left to do (tests, benchmarks).
  void WaitForBackground();
  // Whether the helpers in the background has pictures to make or made ones not yet taken up.
  bool BackgroundBusy();

  const std::vector<Band>& bands() const { return _bands; }
  uint32_t textureFormat() const { return _textureFormat; }
  // The format of opaque prepared pictures: the output's own where it differs from
  // textureFormat() only in having no alpha (a copy into the output is then a memory copy).
  uint32_t opaqueFormat() const { return _opaqueFormat; }
  int baseUploads() const { return _baseUploads; }
  // How often the registry was taken in (Rebuild).
  int rebuilds() const { return _rebuilds; }
  // Bytes of texture the cache holds (what its textures take in the renderer's memory).
  size_t textureBytes() const;
  int preparedBuilds() const { return _preparedBuilds; }
  int backgroundBuilds() const { return _backgroundBuilds; }
  size_t preparedCount() const { return _prepared.size(); }

 private:
  // A picture's pixels, made off the main thread: only the upload is left.
  struct Job {
    uint64_t key = 0;
    uint64_t generation = 0;
    PictureKey picture;
    int scaleMode = 0;
    const SpriteInfo* source = nullptr;  // the registry's picture, sourceWidth x sourceHeight
    int sourceWidth = 0, sourceHeight = 0;
    PixelBuffer pixels;  // textureWidth x textureHeight
    // Made straight into this texture's memory instead (see PrepareNow), locked until Upload.
    SDL_Texture* directTexture = nullptr;
    uint32_t* direct = nullptr;
    // A large picture taken up over several frames (see Adopt): its texture, and the rows of
    // it filled so far.
    SDL_Texture* staged = nullptr;
    int stagedRows = 0;
    int textureWidth = 0, textureHeight = 0;
    std::vector<Band> bands;
    SDL_Rect core{0, 0, 0, 0};  // see Picture::core
    bool banded = false, opaque = false, ok = false;
    uint64_t reserveTicket = 0;  // waiting for its texture: reserved once _reservedTickets reach it
  };
  static uint64_t Key(SpriteId id, int width, int height, bool flipX, bool flipY, bool whole);
  static void PackBands(Job& job);
  static SDL_Rect FindCore(const uint32_t* pixels, int width, int height);
  // Books the picture as pending and fills the job; false when it is there, cannot or should
  // not be made.
  bool MakeJob(const PictureKey& key, Job& job);
  static void MakePixels(uint32_t format, Job& job);
  void Upload(Job& job, Picture& out);
  // The texture for the job's pixels, with the settings every prepared picture has; null
  // (logged) when it cannot be made.
  SDL_Texture* CreateTextureFor(const Job& job);
  // What Upload does once the job's pixels are in `texture`.
  void Finish(Job& job, SDL_Texture* texture, Picture& out);
  // One frame's share of taking up a large picture; true once it is whole.
  bool UploadStep(Job& job, Picture& out);
  // Destroys the textures a job holds (taken up in steps, or locked to be made into).
  static void ReleaseStaged(Job& job);
  // Makes the texture of the oldest job waiting for one and queues the job (main thread).
  void GiveTexture();
  void DestroyPrepared();
  static void DropBase(Source& s);
  void StopBackground();
  void Queue(Job&& job);
  // Queues a job for the background (under _mutex), posting a helper to it if none is at it.
  void QueueLocked(Job&& job);
  // Makes the queued pictures, smallest first, until none is left, the ones made and not taken
  // up reach kAheadPixels (unless someone waits), or the performance counter passes `until`
  // (0: no end).
  void MakeQueued(uint64_t until);
  static void Drain(void* self);

  // A load's pictures, made by helper threads (PrepareNow, PrepareBegin).
  struct Load;
  struct LoadJob {
    Load* load = nullptr;
    size_t index = 0;
  };
  struct Load {
    std::vector<Job> jobs;
    std::unique_ptr<std::atomic<bool>[]> ready;    // a direct job's texture is made
    std::unique_ptr<std::atomic<bool>[]> claimed;  // a thread is making (or made) the job
    // A large direct job's texture memory, reserved on a helper before this thread makes the
    // texture (see SdlMemory::Reserve): taken by a helper, and done.
    std::unique_ptr<std::atomic<bool>[]> reserving, reserved;
    std::vector<LoadJob> handles;  // one per job, for a helper handed it alone
    size_t textured = 0;           // main thread: direct jobs given textures, in order
    std::atomic<size_t> next{0};   // the next job a thread looks at
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<size_t> done;  // made, not yet uploaded
    size_t uploaded = 0;       // main thread only
    uint32_t format = 0;
    WorkerPool::Group helpers;
  };
  // A helper's share of a load: the pictures ready to make until none is left; and one picture
  // whose texture was made since.
  static void LoadWork(void* load);
  // A helper's first share of a load: the memory of the large textures this thread is to make.
  static void ReserveLoadTextures(Load& load);
  // Whether a job made into its texture has that texture's memory reserved first.
  static bool ReservesAhead(const Job& job);
  static void LoadOne(void* handle);
  // Makes job `i` of the load if no thread has taken it: true when this call did. A helper
  // (`reserve`) also readies the memory of a large texture the main thread makes for it.
  static bool MakeLoadJob(Load& load, size_t i, bool reserve);
  // Gives the load's direct jobs their textures, this many pixels' worth at most (and at least
  // one), handing each to a helper; 0: all of them.
  void GiveLoadTextures(size_t pixels);
  void StartLoad(const std::vector<PictureKey>& keys, bool overFrames);
  // Uploads the load's job `i` (main thread), unless its picture was dropped meanwhile.
  void TakeUp(size_t i);
  // Stops the load under way, keeping nothing of it.
  void AbandonLoad();

  // Gives the job a texture to be made straight into, when that saves a copy (see PrepareNow).
  void MakeDirect(Job& job);
  bool WantsDirect(const Job& job) const;

  SDL_Renderer* _renderer;
  uint32_t _textureFormat;
  uint32_t _opaqueFormat;
  SDL_PixelFormat* _heldFormats[2] = {nullptr, nullptr};
  // A rotated draw is turned by SDL, which smooths the picture's edges into its alpha channel:
  // a picture for one keeps it.
  uint32_t FormatFor(const PictureKey& key, bool opaque) const {
    return opaque && !key.whole ? _opaqueFormat : _textureFormat;
  }
  // Textures are plain memory in the renderer's own format (SDL's software renderer): a
  // streaming texture's pixels can be written by any thread while it is locked.
  bool _directWrites = false;
  int _scaleMode = 0;            // the renderer's default for new textures (from SDL's scale hint)
  std::vector<Source> _sources;  // index: sprite id
  std::unordered_map<uint64_t, Picture> _prepared;
  std::vector<Band> _bands;
  int _baseUploads = 0;
  int _rebuilds = 0;
  int _preparedBuilds = 0;
  int _backgroundBuilds = 0;
  // Pictures scaled on the helpers in the background. `_generation` moves whenever the prepared
  // pictures are forgotten, so a late result for a stale size is dropped.
  uint64_t _generation = 0;
  std::mutex _mutex;
  std::vector<Job> _queue, _done, _adopting;
  std::vector<Job> _awaiting;  // main thread only: opaque pictures waiting for their texture
  // Texture memory the helpers in the background are to reserve for _awaiting's large jobs
  // (bytes, in order, under _mutex); tickets handed out (main thread) and reserved so far.
  std::vector<size_t> _toReserve;
  uint64_t _reserveTickets = 0;
  std::atomic<uint64_t> _reservedTickets{0};
  size_t _adoptNext = 0;   // into _adopting: the next picture to upload
  size_t _donePixels = 0;  // held by _done and by _adopting's jobs not yet taken up
  int _waiters = 0;        // in WaitForBackground: the queue is then made all at once
  bool _busy = false, _stop = false;
  bool _draining = false;  // a helper is posted to the queue
  WorkerPool& _pool;
  WorkerPool::Group _background;
  std::unique_ptr<Load> _load;
};

}  // namespace gelmo
