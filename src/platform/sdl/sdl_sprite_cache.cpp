#include "platform/sdl/sdl_sprite_cache.hpp"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "platform/log.hpp"
#include "platform/sdl/sdl_memory.hpp"

namespace gelmo {
namespace {

// The renderer's own format when it takes ARGB8888 (software and GL both do): blits from
// it are the fast ones. Otherwise the registry's byte order is uploaded unchanged.
uint32_t PickTextureFormat(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) == 0)
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
      if (info.texture_formats[i] == SDL_PIXELFORMAT_ARGB8888) return SDL_PIXELFORMAT_ARGB8888;
  return SDL_PIXELFORMAT_ABGR8888;
}

// The format of the window SDL's software renderer draws into, when opaque pictures can take
// it: a copy between surfaces of one format is a plain memory copy, while ARGB8888 into the
// window's XRGB8888 goes pixel by pixel, masking off the alpha byte (the largest share of a
// frame's time went there). An opaque ARGB8888 picture is the same bytes in XRGB8888. Any
// other renderer keeps the one format.
uint32_t PickOpaqueFormat(SDL_Renderer* r, uint32_t textureFormat) {
  SDL_RendererInfo info;
  if (textureFormat != SDL_PIXELFORMAT_ARGB8888 || SDL_GetRendererInfo(r, &info) != 0 ||
      (info.flags & SDL_RENDERER_SOFTWARE) == 0)
    return textureFormat;
  SDL_Window* window = SDL_RenderGetWindow(r);
  return window && SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888
             ? uint32_t(SDL_PIXELFORMAT_RGB888)
             : textureFormat;
}

// Alpha is the top byte in both formats we upload.
constexpr uint32_t kAlpha = 0xff000000u;

bool ValidImage(const SpriteInfo* info) {
  return info && Sprites::HasPixels(*info);
}

bool AllOpaque(const uint32_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if ((p[i] & kAlpha) != kAlpha) return false;
  return true;
}

// Gaps narrower than this inside a band are copied rather than split: a copy has a fixed cost
// that a few transparent pixels do not outweigh.
constexpr int kMinGap = 48;
// A picture whose bands would still cover most of it is copied whole.
constexpr double kBandedBelow = 0.8;

// The bands of a mostly transparent picture worth copying; `banded` false when they would
// cover most of it anyway.
void FindBands(const uint32_t* pixels, int width, int height, std::vector<SdlSpriteCache::Band>& bands,
               bool& banded) {
  constexpr int kBandRows = SdlSpriteCache::kBandRows;
  bands.clear();
  std::vector<uint8_t> used(static_cast<size_t>(width));
  long long area = 0;
  for (int y0 = 0; y0 < height; y0 += kBandRows) {
    const int rows = std::min(kBandRows, height - y0);
    const size_t rowFirst = bands.size();  // runs of this row must not merge with each other
    std::fill(used.begin(), used.end(), uint8_t(0));
    for (int y = y0; y < y0 + rows; ++y) {
      const uint32_t* row = pixels + size_t(y) * width;
      for (int x = 0; x < width; ++x) used[size_t(x)] |= (row[x] & kAlpha) != 0;
    }
    int x = 0;
    while (x < width) {
      while (x < width && !used[size_t(x)]) ++x;
      if (x == width) break;
      int start = x, end = x;
      // Extend over gaps too narrow to be worth a second copy.
      while (x < width) {
        if (used[size_t(x)]) {
          end = ++x;
        } else {
          int gap = x;
          while (x < width && !used[size_t(x)]) ++x;
          if (x == width || x - gap >= kMinGap) break;
        }
      }
      area += (long long)(end - start) * rows;
      // A run just like one in the band above grows that one instead: fewer copies.
      bool merged = false;
      for (size_t i = 0; i < rowFirst && !merged; ++i) {
        SDL_Rect& b = bands[i].rect;
        if (b.x == start && b.w == end - start && b.y + b.h == y0) {
          b.h += rows;
          merged = true;
        }
      }
      if (!merged) bands.push_back({{start, y0, end - start, rows}});
    }
  }
  banded = double(area) < kBandedBelow * double(width) * double(height);
  if (!banded) bands.clear();
}

}  // namespace

SdlSpriteCache::SdlSpriteCache(SDL_Renderer* renderer, WorkerPool& pool)
    : _renderer(renderer),
      _textureFormat(PickTextureFormat(renderer)),
      _opaqueFormat(PickOpaqueFormat(renderer, _textureFormat)),
      _pool(pool) {
  _prepared.reserve(512);
  SDL_RendererInfo info;
  _directWrites = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
                  _textureFormat == SDL_PIXELFORMAT_ARGB8888;
  // Helper threads wrap pictures in surfaces of these formats to scale them. SDL keeps one
  // description of a format for all its surfaces, made with the first and freed with the last;
  // held here, it is made and freed on this thread, not by whichever helper comes first or last
  // (SDL guards it with a lock of its own, which ThreadSanitizer cannot see).
  _heldFormats[0] = SDL_AllocFormat(_textureFormat);
  _heldFormats[1] = SDL_AllocFormat(_opaqueFormat);
}

SdlSpriteCache::~SdlSpriteCache() {
  StopBackground();
  Clear();
  for (SDL_PixelFormat* f : _heldFormats)
    if (f) SDL_FreeFormat(f);
}

void SdlSpriteCache::DestroyPrepared() {
  AbandonLoad();
  ++_generation;
  for (auto& [key, p] : _prepared)
    if (p.texture) SDL_DestroyTexture(p.texture);
  _prepared.clear();
  _bands.clear();
  for (Source& s : _sources) {
    s.prepared = 0;
    DropBase(s);
  }
}

void SdlSpriteCache::DropBase(Source& s) {
  if (!s.base.made) return;
  if (s.base.texture) SDL_DestroyTexture(s.base.texture);
  s.base.texture = nullptr;
  s.base.made = false;
  s.base.tint = 0xffffffffu;
  s.base.blending = true;
}

SdlSpriteCache::Picture* SdlSpriteCache::Base(SpriteId id) {
  Source* s = Get(id);
  if (!s) return nullptr;
  Picture& t = s->base;
  if (t.made) return t.texture ? &t : nullptr;
  t.made = true;  // a texture that cannot be made is tried once per scene
  const SpriteInfo* info = Sprites::Get(id);
  if (!ValidImage(info)) return nullptr;
  t.texture = SDL_CreateTexture(_renderer, _textureFormat, SDL_TEXTUREACCESS_STATIC, t.width, t.height);
  if (!t.texture) {
    Log::Line("render: cannot create a texture for " + info->name + ": " + SDL_GetError());
    return nullptr;
  }
  const int pitch = t.width * 4;
  std::vector<uint32_t> read(size_t(t.width) * size_t(t.height));
  Sprites::ReadPixels(*info, read.data());
  const void* pixels = read.data();
  std::vector<uint32_t> converted;
  if (_textureFormat != SDL_PIXELFORMAT_ABGR8888) {
    converted.resize(read.size());
    SDL_ConvertPixels(t.width, t.height, SDL_PIXELFORMAT_ABGR8888, pixels, pitch, _textureFormat,
                      converted.data(), pitch);
    pixels = converted.data();
  }
  SDL_UpdateTexture(t.texture, nullptr, pixels, pitch);
  SDL_SetTextureScaleMode(t.texture, SDL_ScaleMode(_scaleMode));
  SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
  t.tint = 0xffffffffu;
  t.blending = true;
  ++_baseUploads;
  return &t;
}

size_t SdlSpriteCache::textureBytes() const {
  size_t bytes = 0;
  for (const auto& [key, p] : _prepared)
    if (p.texture) bytes += size_t(p.textureWidth) * size_t(p.textureHeight) * 4;
  for (const Source& s : _sources)
    if (s.base.texture) bytes += size_t(s.base.width) * size_t(s.base.height) * 4;
  return bytes;
}

void SdlSpriteCache::ClearPrepared() {
  DestroyPrepared();
}

void SdlSpriteCache::DropPrepared(SpriteId id) {
  if (id >= _sources.size()) return;
  // Its pictures are taken up first (they hold textures); the ones it drops go with the rest.
  FinishLoad();
  for (auto it = _prepared.begin(); it != _prepared.end();) {
    if (it->first >> 32 != id) {
      ++it;
      continue;
    }
    // One still being made is dropped too: Adopt skips a result whose picture is gone.
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    it = _prepared.erase(it);
  }
  _sources[id].prepared = 0;
  DropBase(_sources[id]);
}

void SdlSpriteCache::Clear() {
  DestroyPrepared();
  _sources.clear();
}

void SdlSpriteCache::Rebuild() {
  // The helpers in the background reads the registry's pixels, which a rebuild may follow a change of.
  StopBackground();
  Clear();
  // New textures take the scale mode of SDL's hint; prepared pictures are scaled the same way.
  _scaleMode = int(SDL_ScaleModeNearest);
  if (SDL_Texture* probe = SDL_CreateTexture(_renderer, _textureFormat, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    if (SDL_GetTextureScaleMode(probe, &mode) == 0) _scaleMode = int(mode);
    SDL_DestroyTexture(probe);
  }
  uint32_t count = Sprites::Count();
  _sources.resize(size_t(count) + 1);
  for (uint32_t id = 1; id <= count; ++id) {
    const SpriteInfo* info = Sprites::Get(id);
    if (!ValidImage(info)) continue;
    Source& s = _sources[id];
    s.valid = true;
    s.base.width = info->image.width;
    s.base.height = info->image.height;
    s.base.opaque = info->opaque;
    s.pixelsPerUnit = info->pixelsPerUnit;
    s.pivot = info->pivot;
  }
  ++_rebuilds;
}

uint64_t SdlSpriteCache::Key(SpriteId id, int width, int height, bool flipX, bool flipY, bool whole) {
  return uint64_t(id) << 32 | uint64_t(width) << 18 | uint64_t(height) << 4 | (whole ? 4u : 0u) |
         (flipX ? 2u : 0u) | (flipY ? 1u : 0u);
}

bool SdlSpriteCache::MakeJob(const PictureKey& k, Job& job) {
  if (k.width <= 0 || k.height <= 0 || k.width > kMaxSide || k.height > kMaxSide) return false;
  Source* s = Get(k.id);
  const SpriteInfo* info = Sprites::Get(k.id);
  if (!s || !ValidImage(info)) return false;
  uint64_t key = Key(k.id, k.width, k.height, k.flipX, k.flipY, k.whole);
  if (_prepared.count(key) || s->prepared >= kMaxPreparedPerSprite) return false;
  // A picture a pixel off, made or being made, serves this size too (see Near).
  if (!k.whole)
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if ((dx || dy) && _prepared.count(Key(k.id, k.width + dx, k.height + dy, k.flipX, k.flipY, false)))
          return false;
  ++s->prepared;
  // A failed build is remembered too (as a picture without a texture), so it is tried once.
  _prepared[key].pending = true;
  job.key = key;
  job.generation = _generation;
  job.picture = k;
  job.scaleMode = _scaleMode;
  job.source = info;
  job.sourceWidth = info->image.width;
  job.sourceHeight = info->image.height;
  return true;
}

SdlSpriteCache::Picture* SdlSpriteCache::Prepared(SpriteId id, int width, int height, bool flipX, bool flipY,
                                                  bool whole) {
  // The key has 14 bits for each side.
  static_assert(kMaxSide <= (1 << 14));
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  uint64_t key = Key(id, width, height, flipX, flipY, whole);
  if (auto it = _prepared.find(key); it != _prepared.end()) return it->second.texture ? &it->second : nullptr;
  Job job;
  if (MakeJob({id, width, height, flipX, flipY, whole}, job)) Queue(std::move(job));
  return nullptr;
}

SdlSpriteCache::Picture* SdlSpriteCache::Ready(SpriteId id, int width, int height, bool flipX, bool flipY,
                                               bool whole) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  auto it = _prepared.find(Key(id, width, height, flipX, flipY, whole));
  return it != _prepared.end() && it->second.texture ? &it->second : nullptr;
}

SdlSpriteCache::Picture* SdlSpriteCache::Near(SpriteId id, int width, int height, bool flipX, bool flipY) {
  static constexpr int kOff[][2] = {{0, -1}, {-1, 0}, {-1, -1}, {0, 1}, {1, 0}, {1, 1}, {-1, 1}, {1, -1}};
  for (const auto& o : kOff)
    if (Picture* p = Ready(id, width + o[0], height + o[1], flipX, flipY)) return p;
  return nullptr;
}

void SdlSpriteCache::Queue(Job&& job) {
  // An opaque picture on the software renderer is made straight into its texture, which this
  // thread makes first (in a later Adopt): its pixels are then never held twice.
  if (WantsDirect(job) && !job.direct) {
    // A large one has its texture's memory reserved on a helper first (see SdlMemory::Reserve).
    if (_pool.helpers() > 0 && ReservesAhead(job)) {
      std::lock_guard<std::mutex> lock(_mutex);
      _toReserve.push_back(SdlMemory::TextureBlockBytes(job.picture.width, job.picture.height));
      job.reserveTicket = ++_reserveTickets;
      if (!_draining) {
        _draining = true;
        _pool.Post(_background, &SdlSpriteCache::Drain, this);
      }
    }
    _awaiting.push_back(std::move(job));
    return;
  }
  std::lock_guard<std::mutex> lock(_mutex);
  QueueLocked(std::move(job));
}

void SdlSpriteCache::QueueLocked(Job&& job) {
  _queue.push_back(std::move(job));
  if (_draining || _pool.helpers() == 0) return;
  _draining = true;
  _pool.Post(_background, &SdlSpriteCache::Drain, this);
}

void SdlSpriteCache::Drain(void* self) {
  static_cast<SdlSpriteCache*>(self)->MakeQueued(0);
}

void SdlSpriteCache::PrepareSoon(const std::vector<PictureKey>& keys) {
  for (const PictureKey& k : keys) {
    Job job;
    if (MakeJob(k, job)) Queue(std::move(job));
  }
}

void SdlSpriteCache::MakeQueued(uint64_t until) {
  std::unique_lock<std::mutex> lock(_mutex);
  for (;;) {
    if (!_stop && !_toReserve.empty()) {
      // Texture memory first: the main thread waits for it to make a texture.
      const size_t bytes = _toReserve.front();
      _toReserve.erase(_toReserve.begin());
      lock.unlock();
      SdlMemory::Reserve(bytes, false);  // made in a later frame, when the load's blocks are gone
      _reservedTickets.fetch_add(1, std::memory_order_release);
      lock.lock();
      continue;
    }
    if (_stop || _queue.empty() || (_donePixels >= kAheadPixels && _waiters == 0) ||
        (until != 0 && SDL_GetPerformanceCounter() >= until)) {
      // Posted again once there is room (Adopt) or more to make (QueueLocked).
      if (until == 0) _draining = false;
      return;
    }
    // The smallest first: a sprite's animation frames are wanted within moments of a load, the
    // next setting's backgrounds (the largest) only once a boss is beaten. But a large opaque
    // picture goes before all: while it is taken up its pixels and its texture are both held,
    // and that is best done before everything else is made.
    auto order = [](const Job& j) {
      const size_t area = size_t(j.picture.width) * size_t(j.picture.height);
      return j.source && j.source->opaque && area > kAdoptPixelsPerFrame ? 0 : area;
    };
    auto pick = std::min_element(_queue.begin(), _queue.end(),
                                 [&](const Job& a, const Job& b) { return order(a) < order(b); });
    Job job = std::move(*pick);
    _queue.erase(pick);
    _busy = true;
    lock.unlock();
    MakePixels(_textureFormat, job);
    // A large picture taken up in steps has its texture made on the main thread (UploadStep).
    if (!job.direct && job.ok && job.pixels.size() > kAdoptPixelsPerFrame)
      SdlMemory::Reserve(SdlMemory::TextureBlockBytes(job.textureWidth, job.textureHeight), false);
    lock.lock();
    _donePixels += job.pixels.size();
    _done.push_back(std::move(job));
    _busy = false;
  }
}

void SdlSpriteCache::StopBackground() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stop = true;
  }
  _pool.Drop(_background);
  _stop = false;
  _draining = false;
  for (std::vector<Job>* jobs : {&_queue, &_done, &_adopting, &_awaiting})
    for (Job& job : *jobs) ReleaseStaged(job);
  _queue.clear();
  _done.clear();
  _awaiting.clear();
  _toReserve.clear();
  _reservedTickets = _reserveTickets;
  SdlMemory::ReleaseReserved();
  _donePixels = 0;
  _adopting.clear();
  _adoptNext = 0;
}

void SdlSpriteCache::WaitForBackground() {
  while (!_awaiting.empty()) GiveTexture();
  {
    std::lock_guard<std::mutex> lock(_mutex);
    ++_waiters;
    if (!_queue.empty() && !_draining && _pool.helpers() > 0) {
      _draining = true;
      _pool.Post(_background, &SdlSpriteCache::Drain, this);
    }
  }
  if (_pool.helpers() == 0) MakeQueued(0);
  _pool.Wait(_background);
  std::lock_guard<std::mutex> lock(_mutex);
  _draining = false;
  --_waiters;
}

bool SdlSpriteCache::BackgroundBusy() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _busy || !_queue.empty() || !_done.empty() || _adoptNext < _adopting.size() || !_awaiting.empty();
}

int SdlSpriteCache::Adopt() {
  int adopted = 0;
  // No helpers: this frame's slice of the pictures waiting is made here.
  if (_pool.helpers() == 0 && !_queue.empty())
    MakeQueued(SDL_GetPerformanceCounter() + uint64_t(kSliceSeconds * double(SDL_GetPerformanceFrequency())));
  if (_adoptNext >= _adopting.size()) {
    _adopting.clear();
    _adoptNext = 0;
    // Their pixels still count against kAheadPixels until they are taken up: a large picture
    // taken up over several frames would otherwise let the helpers make another few ahead.
    // With nothing made, a picture waiting for its texture still gets one below.
    std::lock_guard<std::mutex> lock(_mutex);
    _adopting.swap(_done);
  }
  // Uploads cost about a copy of their pixels: a scene's worth at once would be a stutter, so
  // each frame takes up to a budget (and always one picture).
  size_t pixels = 0, released = 0;
  bool staging = false;
  while (_adoptNext < _adopting.size()) {
    Job& job = _adopting[_adoptNext];
    auto it = job.generation == _generation ? _prepared.find(job.key) : _prepared.end();
    if (it == _prepared.end() || !it->second.pending) {
      // Made for sizes since forgotten, or for a picture dropped since.
      ReleaseStaged(job);
      released += job.pixels.size();
      PixelBuffer().swap(job.pixels);
      ++_adoptNext;
      continue;
    }
    const size_t size = job.pixels.size();
    if (size > kAdoptPixelsPerFrame && job.ok) {
      // A large picture has a frame of its own for each step.
      if (pixels > 0) break;
      staging = true;
      if (!UploadStep(job, it->second)) break;
    } else {
      if (pixels > 0 && pixels + size > kAdoptPixelsPerFrame) break;
      pixels += size;
      it->second.pending = false;
      Upload(job, it->second);
    }
    released += size;
    ++_adoptNext;
    ++_backgroundBuilds;
    ++adopted;
  }
  if (released > 0) {
    std::lock_guard<std::mutex> lock(_mutex);
    _donePixels -= std::min(_donePixels, released);
    // Room to make more.
    if (!_queue.empty() && !_draining && _pool.helpers() > 0) {
      _draining = true;
      _pool.Post(_background, &SdlSpriteCache::Drain, this);
    }
  }
  // Making a texture costs about an upload: one a frame, in a frame that uploaded nothing.
  if (pixels == 0 && !staging && !_awaiting.empty() &&
      _awaiting.front().reserveTicket <= _reservedTickets.load(std::memory_order_acquire))
    GiveTexture();
  // Memory reserved for textures that no longer come (their pictures dropped) is given back once
  // nothing is being made.
  if (!_load && _awaiting.empty() && SdlMemory::reservedBytes() > 0 && !BackgroundBusy())
    SdlMemory::ReleaseReserved();
  return adopted;
}

bool SdlSpriteCache::UploadStep(Job& job, Picture& out) {
  if (!job.staged) {
    job.staged = CreateTextureFor(job);
    if (!job.staged) {
      // Remembered as a picture without a texture, as Upload does.
      out.pending = false;
      PixelBuffer().swap(job.pixels);
      return true;
    }
    job.stagedRows = 0;
    return false;
  }
  const int w = job.textureWidth, h = job.textureHeight;
  const int rows = std::min(h - job.stagedRows, std::max(1, int(kAdoptPixelsPerFrame / size_t(w))));
  const SDL_Rect r{0, job.stagedRows, w, rows};
  SDL_UpdateTexture(job.staged, &r, job.pixels.data() + size_t(job.stagedRows) * size_t(w), w * 4);
  job.stagedRows += rows;
  if (job.stagedRows < h) return false;
  out.pending = false;
  Finish(job, std::exchange(job.staged, nullptr), out);
  return true;
}

void SdlSpriteCache::ReleaseStaged(Job& job) {
  if (job.staged) SDL_DestroyTexture(std::exchange(job.staged, nullptr));
  if (job.directTexture) {
    SDL_UnlockTexture(job.directTexture);
    SDL_DestroyTexture(std::exchange(job.directTexture, nullptr));
    job.direct = nullptr;
  }
}

void SdlSpriteCache::GiveTexture() {
  Job job = std::move(_awaiting.front());
  _awaiting.erase(_awaiting.begin());
  auto it = job.generation == _generation ? _prepared.find(job.key) : _prepared.end();
  if (it == _prepared.end() || !it->second.pending) return;  // forgotten or dropped meanwhile
  MakeDirect(job);
  // Without a texture (none could be made) the job is made the usual way, which reports it.
  std::lock_guard<std::mutex> lock(_mutex);
  QueueLocked(std::move(job));
}

void SdlSpriteCache::PrepareNow(const std::vector<PictureKey>& keys) {
  StartLoad(keys, false);
  FinishLoad();
}

void SdlSpriteCache::PrepareBegin(const std::vector<PictureKey>& keys) {
  StartLoad(keys, true);
}

void SdlSpriteCache::StartLoad(const std::vector<PictureKey>& keys, bool overFrames) {
  FinishLoad();
  std::vector<Job> jobs;
  jobs.reserve(keys.size());
  for (const PictureKey& k : keys) {
    Job job;
    if (MakeJob(k, job)) jobs.push_back(std::move(job));
  }
  if (jobs.empty()) return;
  // Scaling is the slow part and touches nothing shared, so it runs on several threads; the
  // uploads must stay on this thread, and each is done as soon as its picture is made, while
  // the others are still being scaled. The largest go first: they end the wait.
  std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
    const size_t pa = size_t(a.picture.width) * size_t(a.picture.height);
    const size_t pb = size_t(b.picture.width) * size_t(b.picture.height);
    return pa != pb ? pa > pb : a.key < b.key;
  });
  _load = std::make_unique<Load>();
  Load& load = *_load;
  load.jobs = std::move(jobs);
  const size_t n = load.jobs.size();
  // A picture made straight into its texture waits for this thread to make that texture; the
  // helpers start on the others at once. Over frames the textures are made a few a frame (a
  // screen-sized one is megabytes of fresh memory to clear), each handed to a helper as it is.
  load.ready.reset(new std::atomic<bool>[n]);
  load.claimed.reset(new std::atomic<bool>[n]);
  load.reserving.reset(new std::atomic<bool>[n]);
  load.reserved.reset(new std::atomic<bool>[n]);
  load.handles.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const bool direct = WantsDirect(load.jobs[i]);
    load.ready[i].store(!direct, std::memory_order_relaxed);
    load.claimed[i].store(false, std::memory_order_relaxed);
    // Only where helpers can reserve it; the main thread does not wait for it at a load made now.
    const bool reserves = direct && overFrames && _pool.helpers() > 0 && ReservesAhead(load.jobs[i]);
    load.reserving[i].store(!reserves, std::memory_order_relaxed);
    load.reserved[i].store(!reserves, std::memory_order_relaxed);
    load.handles[i] = {&load, i};
  }
  load.done.reserve(n);
  load.format = _textureFormat;
  // Waiting for them, this thread scales too; over frames it has frames to draw.
  const size_t helpers = std::min(size_t(_pool.helpers()), overFrames ? n : n - 1);
  for (size_t i = 0; i < helpers; ++i) _pool.Post(load.helpers, &SdlSpriteCache::LoadWork, &load);
  // Over frames the first textures are made in the next PrepareStep: the frame that begins a
  // load has the last scene's pictures to drop and the new one's labels to render.
  if (!overFrames) GiveLoadTextures(0);
}

void SdlSpriteCache::GiveLoadTextures(size_t pixels) {
  Load& load = *_load;
  size_t given = 0;
  for (; load.textured < load.jobs.size(); ++load.textured) {
    const size_t i = load.textured;
    if (load.ready[i].load(std::memory_order_relaxed)) continue;
    const size_t size = size_t(load.jobs[i].picture.width) * size_t(load.jobs[i].picture.height);
    if (pixels > 0 && given > 0 && given + size > pixels) break;
    // Over frames a large texture waits until a helper has its memory ready.
    if (pixels > 0 && !load.reserved[i].load(std::memory_order_acquire)) break;
    MakeDirect(load.jobs[i]);
    load.ready[i].store(true, std::memory_order_release);
    given += size;
    // A helper that went past it takes it now; without helpers this thread does (PrepareStep).
    if (_pool.helpers() > 0) _pool.Post(load.helpers, &SdlSpriteCache::LoadOne, &load.handles[i]);
  }
}

bool SdlSpriteCache::MakeLoadJob(Load& load, size_t i, bool reserve) {
  if (!load.ready[i].load(std::memory_order_acquire) || load.claimed[i].exchange(true)) return false;
  Job& job = load.jobs[i];
  MakePixels(load.format, job);
  // Its texture is made on the main thread as it is taken up: a helper readies the memory.
  if (reserve && !job.direct && job.ok)
    SdlMemory::Reserve(SdlMemory::TextureBlockBytes(job.textureWidth, job.textureHeight), true);
  {
    std::lock_guard<std::mutex> lock(load.mutex);
    load.done.push_back(i);
  }
  load.changed.notify_one();
  return true;
}

bool SdlSpriteCache::ReservesAhead(const Job& job) {
  return SdlMemory::Installed() &&
         SdlMemory::TextureBlockBytes(job.picture.width, job.picture.height) >= SdlMemory::kLargeBlock;
}

void SdlSpriteCache::ReserveLoadTextures(Load& load) {
  // The largest come first, and the main thread makes their textures in that order.
  for (size_t i = 0; i < load.jobs.size(); ++i) {
    if (load.reserving[i].exchange(true, std::memory_order_relaxed)) continue;
    const PictureKey& k = load.jobs[i].picture;
    SdlMemory::Reserve(SdlMemory::TextureBlockBytes(k.width, k.height), true);
    load.reserved[i].store(true, std::memory_order_release);
  }
}

void SdlSpriteCache::LoadWork(void* context) {
  Load& load = *static_cast<Load*>(context);
  ReserveLoadTextures(load);
  // A job still waiting for its texture is passed by: it is handed out again once it has one.
  for (size_t i = load.next++; i < load.jobs.size(); i = load.next++) MakeLoadJob(load, i, true);
}

void SdlSpriteCache::LoadOne(void* context) {
  const LoadJob& h = *static_cast<const LoadJob*>(context);
  MakeLoadJob(*h.load, h.index, true);
}

void SdlSpriteCache::TakeUp(size_t i) {
  Job& job = _load->jobs[i];
  auto it = job.generation == _generation ? _prepared.find(job.key) : _prepared.end();
  if (it == _prepared.end() || !it->second.pending) {
    ReleaseStaged(job);  // its picture was dropped meanwhile
  } else {
    it->second.pending = false;
    Upload(job, it->second);
  }
  PixelBuffer().swap(job.pixels);
  ++_load->uploaded;
}

bool SdlSpriteCache::PrepareStep() {
  if (!_load) return true;
  GiveLoadTextures(kAdoptPixelsPerFrame);
  if (_pool.helpers() == 0) {
    // No helpers: this frame's slice of the load is made here, always one picture.
    const uint64_t until =
        SDL_GetPerformanceCounter() + uint64_t(kSliceSeconds * double(SDL_GetPerformanceFrequency()));
    for (size_t i = 0; i < _load->jobs.size(); ++i) {
      if (!MakeLoadJob(*_load, i, false)) continue;
      if (SDL_GetPerformanceCounter() >= until) break;
    }
  }
  // Uploads up to a budget a frame, as Adopt does (a picture made into its texture costs none).
  size_t pixels = 0;
  for (;;) {
    size_t i = 0;
    {
      std::lock_guard<std::mutex> lock(_load->mutex);
      if (_load->done.empty()) break;
      i = _load->done.back();
      const Job& job = _load->jobs[i];
      const size_t size = job.directTexture ? 0 : size_t(job.textureWidth) * size_t(job.textureHeight);
      if (pixels > 0 && pixels + size > kAdoptPixelsPerFrame) break;
      pixels += size;
      _load->done.pop_back();
    }
    TakeUp(i);
  }
  if (_load->uploaded < _load->jobs.size()) return false;
  _pool.Wait(_load->helpers);
  _load.reset();
  return true;
}

void SdlSpriteCache::FinishLoad() {
  if (!_load) return;
  Load& load = *_load;
  const size_t n = load.jobs.size();
  GiveLoadTextures(0);
  size_t unclaimed = 0;  // the jobs before it are all taken
  while (load.uploaded < n) {
    std::unique_lock<std::mutex> lock(load.mutex);
    while (unclaimed < n && load.claimed[unclaimed].load(std::memory_order_relaxed)) ++unclaimed;
    if (load.done.empty() && unclaimed < n) {
      // Nothing to upload yet: scale one here too (it is uploaded with the others below).
      lock.unlock();
      MakeLoadJob(load, unclaimed, false);
      continue;
    }
    load.changed.wait(lock, [&] { return !load.done.empty(); });
    size_t i = load.done.back();
    load.done.pop_back();
    lock.unlock();
    TakeUp(i);
  }
  _pool.Wait(load.helpers);
  _load.reset();
}

void SdlSpriteCache::AbandonLoad() {
  if (!_load) return;
  _load->next = _load->jobs.size();  // the helpers stop after the picture in hand
  for (size_t i = 0; i < _load->jobs.size(); ++i) {
    _load->claimed[i].store(true);
    _load->reserving[i].store(true);
  }
  _pool.Drop(_load->helpers);
  for (Job& job : _load->jobs) ReleaseStaged(job);
  _load.reset();
}

bool SdlSpriteCache::WantsDirect(const Job& job) const {
  // Only opaque pictures: they are never packed in bands, so the texture is the picture's size
  // before it is made. Transparent ones are small once packed, and their copy is cheap.
  return _directWrites && job.source && job.source->opaque;
}

void SdlSpriteCache::MakeDirect(Job& job) {
  const int width = job.picture.width, height = job.picture.height;
  SDL_Texture* t =
      SDL_CreateTexture(_renderer, FormatFor(job.picture, true), SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!t) return;  // made the usual way, which reports the failure
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0 || pitch != width * 4) {
    if (pixels) SDL_UnlockTexture(t);
    SDL_DestroyTexture(t);
    return;
  }
  job.directTexture = t;
  job.direct = static_cast<uint32_t*>(pixels);
}

void SdlSpriteCache::MakePixels(uint32_t format, Job& job) {
  const int sw = job.sourceWidth, sh = job.sourceHeight;
  const int width = job.picture.width, height = job.picture.height;
  PixelBuffer src(size_t(sw) * size_t(sh));
  if (!job.direct) job.pixels.resize(size_t(width) * size_t(height));
  uint32_t* dst = job.direct ? job.direct : job.pixels.data();
  // The registry's pixels, whole (they may be kept trimmed), then in the texture's format.
  Sprites::ReadPixels(*job.source, src.data());
  if (format != SDL_PIXELFORMAT_ABGR8888) {
    PixelBuffer read = src;
    SDL_ConvertPixels(sw, sh, SDL_PIXELFORMAT_ABGR8888, read.data(), sw * 4, format, src.data(), sw * 4);
  }
  if (width == sw && height == sh) {
    std::copy(src.begin(), src.end(), dst);
  } else {
    // The routine SDL's software renderer scales a copy with for this scale mode, so the
    // prepared picture is the one that renderer would have drawn.
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), sw, sh, 32, sw * 4, format);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(dst, width, height, 32, width * 4, format);
    int rc = -1;
    if (from && to)
      rc = SDL_ScaleMode(job.scaleMode) == SDL_ScaleModeNearest
               ? SDL_SoftStretch(from, nullptr, to, nullptr)
               : SDL_SoftStretchLinear(from, nullptr, to, nullptr);
    if (from) SDL_FreeSurface(from);
    if (to) SDL_FreeSurface(to);
    if (rc != 0) return;  // job.ok stays false
  }
  if (job.picture.flipX)
    for (int y = 0; y < height; ++y) std::reverse(dst + size_t(y) * width, dst + size_t(y + 1) * width);
  if (job.picture.flipY)
    for (int y = 0; y < height / 2; ++y)
      std::swap_ranges(dst + size_t(y) * width, dst + size_t(y + 1) * width,
                       dst + size_t(height - 1 - y) * width);
  job.opaque = AllOpaque(dst, size_t(width) * size_t(height));
  // A picture made in its texture stays whole (it is opaque anyway, scaled from an opaque one).
  if (!job.opaque && !job.picture.whole && !job.direct) FindBands(dst, width, height, job.bands, job.banded);
  if (!job.opaque && !job.banded) job.core = FindCore(dst, width, height);
  job.textureWidth = width;
  job.textureHeight = height;
  if (job.banded) PackBands(job);
  job.ok = true;
}

void SdlSpriteCache::PackBands(Job& job) {
  // Rows of bands, left to right, each row as tall as its tallest band: bands come in the
  // picture's own order, so a row mostly holds bands of one height.
  const int width = job.picture.width;
  int x = 0, y = 0, rowHeight = 0;
  for (Band& b : job.bands) {
    if (x + b.rect.w > width) {
      y += rowHeight;
      x = rowHeight = 0;
    }
    b.fromX = x;
    b.fromY = y;
    x += b.rect.w;
    rowHeight = std::max(rowHeight, b.rect.h);
  }
  // At least one pixel, transparent: a picture with nothing in it still has a texture.
  const int height = std::max(1, y + rowHeight);
  PixelBuffer packed(size_t(width) * size_t(height), 0u);
  for (const Band& b : job.bands)
    for (int row = 0; row < b.rect.h; ++row) {
      const uint32_t* from = job.pixels.data() + size_t(b.rect.y + row) * width + b.rect.x;
      std::copy(from, from + b.rect.w, packed.data() + size_t(b.fromY + row) * width + b.fromX);
    }
  job.pixels = std::move(packed);
  job.textureWidth = width;
  job.textureHeight = height;
}

SDL_Texture* SdlSpriteCache::CreateTextureFor(const Job& job) {
  // Pictures on the software renderer can be locked: the renderer draws them itself.
  const int access = _directWrites ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
  SDL_Texture* t = SDL_CreateTexture(_renderer, FormatFor(job.picture, job.opaque), access, job.textureWidth,
                                     job.textureHeight);
  if (!t) {
    const SpriteInfo* info = Sprites::Get(job.picture.id);
    Log::Line("render: cannot create a texture for " + (info ? info->name : std::string("?")) + ": " +
              SDL_GetError());
  }
  return t;
}

void SdlSpriteCache::Upload(Job& job, Picture& out) {
  if (!job.ok) {
    const SpriteInfo* info = Sprites::Get(job.picture.id);
    Log::Line("render: cannot scale " + (info ? info->name : std::string("?")) + ": " + SDL_GetError());
    if (job.directTexture) {
      SDL_UnlockTexture(job.directTexture);
      SDL_DestroyTexture(std::exchange(job.directTexture, nullptr));
      job.direct = nullptr;
    }
    return;
  }
  SDL_Texture* texture = nullptr;
  if (job.directTexture) {
    SDL_UnlockTexture(job.directTexture);
    texture = std::exchange(job.directTexture, nullptr);
    job.direct = nullptr;
  } else {
    texture = CreateTextureFor(job);
    if (!texture) return;
    SDL_UpdateTexture(texture, nullptr, job.pixels.data(), job.textureWidth * 4);
  }
  Finish(job, texture, out);
}

void SdlSpriteCache::Finish(Job& job, SDL_Texture* texture, Picture& out) {
  out.texture = texture;
  // Rotated draws of this picture smooth as the base texture would have.
  SDL_SetTextureScaleMode(out.texture, SDL_ScaleMode(job.scaleMode));
  SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
  out.width = job.picture.width;
  out.height = job.picture.height;
  out.textureWidth = job.textureWidth;
  out.textureHeight = job.textureHeight;
  out.core = job.core;
  out.opaque = job.opaque;
  if (job.banded) {
    out.banded = true;
    out.firstBand = uint32_t(_bands.size());
    out.bandCount = uint32_t(job.bands.size());
    _bands.insert(_bands.end(), job.bands.begin(), job.bands.end());
  }
  // The pixels live on in the texture only.
  PixelBuffer().swap(job.pixels);
  ++_preparedBuilds;
}

SDL_Rect SdlSpriteCache::FindCore(const uint32_t* pixels, int width, int height) {
  auto opaque = [&](int x, int y) {
    return (pixels[size_t(y) * size_t(width) + size_t(x)] & kAlpha) == kAlpha;
  };
  const int cx = width / 2, cy = height / 2;
  if (width < 16 || height < 16 || !opaque(cx, cy)) return {0, 0, 0, 0};
  // The opaque run of a row through the middle column.
  auto span = [&](int y, int& l, int& r) {
    if (!opaque(cx, y)) return false;
    for (l = cx; l > 0 && opaque(l - 1, y);) --l;
    for (r = cx + 1; r < width && opaque(r, y);) ++r;
    return true;
  };
  int left = 0, right = 0;
  span(cy, left, right);
  // Rows join while they keep most of the middle row's width: a rounded card gives up only its
  // corners' rows.
  const int keep = (right - left) * 9 / 10;
  int top = cy, bottom = cy + 1;
  auto grow = [&](int y) {
    int l = 0, r = 0;
    if (!span(y, l, r) || std::min(right, r) - std::max(left, l) < keep) return false;
    left = std::max(left, l);
    right = std::min(right, r);
    return true;
  };
  while (top > 0 && grow(top - 1)) --top;
  while (bottom < height && grow(bottom)) ++bottom;
  SDL_Rect core{left, top, right - left, bottom - top};
  if (double(core.w) * double(core.h) < kCoreAtLeast * double(width) * double(height)) return {0, 0, 0, 0};
  return core;
}

}  // namespace gelmo
