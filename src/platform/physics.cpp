#include "platform/physics.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/world.hpp"

namespace gelmo {

TriggerBox::TriggerBox(const BoxSettings& s)
    : size(s.size), offset(s.offset), category(s.category), mask(s.mask), afterFrame(s.afterFrame) {
  GELMO_ASSERT(s.size.x >= 0 && s.size.y >= 0, "box size must not be negative");
}

TriggerBox::TriggerBox(const TriggerBox& o)
    : Component(o),
      size(o.size),
      offset(o.offset),
      category(o.category),
      mask(o.mask),
      afterFrame(o.afterFrame) {}

void TriggerBox::EngineAttach() {
  owner().world().physics().Add(this);
}
void TriggerBox::EngineDetach() {
  owner().world().physics().Remove(this);
}

void TriggerBox::WorldCorners(Vector2 out[4]) const {
  Matrix m = transform().LocalToWorld();
  float hx = size.x * 0.5f, hy = size.y * 0.5f;
  const Vector2 local[4] = {{offset.x - hx, offset.y - hy},
                            {offset.x + hx, offset.y - hy},
                            {offset.x + hx, offset.y + hy},
                            {offset.x - hx, offset.y + hy}};
  for (int i = 0; i < 4; ++i) {
    Vector3 w = m.TransformPoint({local[i].x, local[i].y, 0});
    out[i] = {w.x, w.y};
  }
}

namespace {
// A transform's inputs to its world map, side by side (see CornerCache).
void Inputs(const Transform& t, float out[9]) {
  static_assert(sizeof(Vector3) == 3 * sizeof(float));
  std::memcpy(out, &t.position, sizeof(Vector3));
  std::memcpy(out + 3, &t.angles, sizeof(Vector3));
  std::memcpy(out + 6, &t.scale, sizeof(Vector3));
}
// Whether the transform's inputs are the bytes at `was`: one comparison where position, angles
// and scale lie side by side (they do, declared in a row), three otherwise.
bool SameInputs(const float* was, const Transform& t) {
  const char* p = reinterpret_cast<const char*>(&t.position);
  if (reinterpret_cast<const char*>(&t.angles) == p + sizeof(Vector3) &&
      reinterpret_cast<const char*>(&t.scale) == p + 2 * sizeof(Vector3))
    return std::memcmp(was, p, 3 * sizeof(Vector3)) == 0;
  return std::memcmp(was, &t.position, sizeof(Vector3)) == 0 &&
         std::memcmp(was + 3, &t.angles, sizeof(Vector3)) == 0 &&
         std::memcmp(was + 6, &t.scale, sizeof(Vector3)) == 0;
}
}  // namespace

bool TriggerBox::CornersCurrent() const {
  const CornerCache& c = _corners;
  if (c.depth < 0 || std::memcmp(&c.size, &size, sizeof size) != 0 ||
      std::memcmp(&c.offset, &offset, sizeof offset) != 0)
    return false;
  const Transform* t = &transform();
  for (int i = 0; i < c.depth; ++i, t = t->parent())
    if (c.chain[i] != t || !SameInputs(c.inputs[i], *t)) return false;
  return t == nullptr;
}

void TriggerBox::RefreshCorners() const {
  CornerCache& c = _corners;
  WorldCorners(c.corners);
  int depth = 0;
  for (const Transform* t = &transform(); t; t = t->parent(), ++depth) {
    if (depth == kCachedDepth) {
      // Too deep to keep: computed each time.
      depth = -1;
      break;
    }
    c.chain[depth] = t;
    Inputs(*t, c.inputs[depth]);
  }
  c.depth = depth;
  c.size = size;
  c.offset = offset;
  float minX = c.corners[0].x, maxX = minX, minY = c.corners[0].y, maxY = minY;
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, c.corners[i].x);
    maxX = std::max(maxX, c.corners[i].x);
    minY = std::min(minY, c.corners[i].y);
    maxY = std::max(maxY, c.corners[i].y);
  }
  c.bounds[0] = minX, c.bounds[1] = maxX, c.bounds[2] = minY, c.bounds[3] = maxY;
}

void TriggerBox::CachedWorldCorners(Vector2 out[4], float bounds[4]) const {
  if (!CornersCurrent()) RefreshCorners();
  for (int i = 0; i < 4; ++i) out[i] = _corners.corners[i];
  for (int i = 0; i < 4; ++i) bounds[i] = _corners.bounds[i];
}

namespace {
// Separating axis test for two convex quads (parallelograms after any transform).
bool Separated(const Vector2* a, const Vector2* b, Vector2 axis) {
  float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
  for (int i = 0; i < 4; ++i) {
    float pa = a[i].x * axis.x + a[i].y * axis.y;
    float pb = b[i].x * axis.x + b[i].y * axis.y;
    amin = std::min(amin, pa);
    amax = std::max(amax, pa);
    bmin = std::min(bmin, pb);
    bmax = std::max(bmax, pb);
  }
  return amax < bmin || bmax < amin;
}
bool QuadsOverlap(const Vector2* a, const Vector2* b) {
  for (const Vector2* q : {a, b}) {
    for (int i = 0; i < 2; ++i) {
      Vector2 e = q[i + 1] - q[i];
      Vector2 axis{-e.y, e.x};
      if (axis.x == 0 && axis.y == 0) continue;
      if (Separated(a, b, axis)) return false;
    }
  }
  return true;
}
}  // namespace

bool TriggerBox::Overlaps(const TriggerBox& other) const {
  Vector2 a[4], b[4];
  WorldCorners(a);
  other.WorldCorners(b);
  return QuadsOverlap(a, b);
}

Physics::Physics() {
  // Room for a busy scene up front, so contacts coming and going never grow these mid-run.
  _boxes.reserve(512);
  _sweep.reserve(512);
  _entries.reserve(512);
  _pairs.reserve(512);
  _newPairs.reserve(512);
  _changes.reserve(512);
  _serialIndex.reserve(4096);
}

void Physics::Add(TriggerBox* box) {
  box->_serial = _nextSerial++;
  _boxes.push_back(box);
  _sweep.push_back(box);
  if (_serialIndex.size() <= box->_serial) _serialIndex.resize(box->_serial + 1024, 0);
  _serialIndex[box->_serial] = uint32_t(_boxes.size());
}

TriggerBox* Physics::BySerial(uint32_t serial) const {
  if (serial >= _serialIndex.size() || _serialIndex[serial] == 0) return nullptr;
  return _boxes[_serialIndex[serial] - 1];
}

void Physics::Notify(TriggerBox& self, TriggerBox& other, bool enter) {
  SceneObject& o = self.owner();
  // Index loop: a callback may add components to the object.
  for (size_t i = 0; i < o.components().size(); ++i) {
    Component* c = o.components()[i].get();
    if (!c->IsActive()) continue;
    if (enter) c->OnContactBegin(other);
    else c->OnContactEnd(other);
  }
}

void Physics::EndContacts(TriggerBox* box) {
  uint32_t s = box->_serial;
  size_t keep = 0;
  for (size_t i = 0; i < _pairs.size(); ++i) {
    Pair p = _pairs[i];
    if (p.a == s || p.b == s) {
      TriggerBox* other = BySerial(p.a == s ? p.b : p.a);
      if (other) Notify(*other, *box, false);
      continue;
    }
    _pairs[keep++] = p;
  }
  _pairs.resize(keep);
}

void Physics::Remove(TriggerBox* box) {
  EndContacts(box);
  uint32_t idx = box->_serial < _serialIndex.size() ? _serialIndex[box->_serial] : 0;
  if (idx == 0) return;
  _serialIndex[box->_serial] = 0;
  size_t i = idx - 1;
  // Keep creation order (it decides callback order): erase, then fix the indices after it.
  _boxes.erase(_boxes.begin() + long(i));
  _sweep.erase(std::find(_sweep.begin(), _sweep.end(), box));
  for (size_t j = i; j < _boxes.size(); ++j) _serialIndex[_boxes[j]->_serial] = uint32_t(j + 1);
}

bool Physics::Touching(const TriggerBox& a, const TriggerBox& b) const {
  Pair p{std::min(a._serial, b._serial), std::max(a._serial, b._serial)};
  return std::binary_search(_pairs.begin(), _pairs.end(), p);
}

void Physics::Step() {
  Pass(false);
}

void Physics::AfterFrame() {
  // Nothing to look at without such a box (the menu): skip the broad phase.
  if (std::any_of(_boxes.begin(), _boxes.end(), [](const TriggerBox* b) { return b->afterFrame; }))
    Pass(true);
}

bool Physics::InAfterFramePass(const Pair& p) const {
  const TriggerBox* a = BySerial(p.a);
  const TriggerBox* b = BySerial(p.b);
  return (a && a->afterFrame) || (b && b->afterFrame);
}

void Physics::SortByLowestPoint() {
  // The entries come in the last step's order, and boxes move little from one step to the next:
  // an insertion sort then does about one comparison an entry. A shuffled list (the first step of
  // a scene) would cost it quadratic time, so past a few moves an entry it hands over.
  auto before = [](const Entry& a, const Entry& b) {
    return a.minY < b.minY || (a.minY == b.minY && a.box->_serial < b.box->_serial);
  };
  size_t n = _entries.size(), moves = 0;
  for (size_t i = 1; i < n; ++i) {
    if (!before(_entries[i], _entries[i - 1])) continue;
    Entry e = _entries[i];
    size_t j = i;
    for (; j > 0 && before(e, _entries[j - 1]); --j) _entries[j] = _entries[j - 1];
    _entries[j] = e;
    moves += i - j;
    if (moves > 4 * n) {
      std::sort(_entries.begin(), _entries.end(), before);
      return;
    }
  }
}

void Physics::Pass(bool afterFrame) {
  _entries.clear();
  _newPairs.clear();
  auto consider = [&](const Entry& a, const Entry& b) {
    if (b.minX > a.maxX || b.maxX < a.minX || b.minY > a.maxY || b.maxY < a.minY) return;
    if (!(a.box->category & b.box->mask) || !(b.box->category & a.box->mask)) return;
    if (&a.box->owner() == &b.box->owner()) return;
    if (!QuadsOverlap(a.box->_corners.corners, b.box->_corners.corners)) return;
    uint32_t sa = a.box->_serial, sb = b.box->_serial;
    _newPairs.push_back({std::min(sa, sb), std::max(sa, sb)});
  };
  if (afterFrame) {
    // The bounds of every active box, then the few boxes that frames move, each against every box.
    for (TriggerBox* box : _boxes) {
      if (!box->IsActive()) continue;
      if (!box->CornersCurrent()) box->RefreshCorners();
      const float* b = box->_corners.bounds;
      _entries.push_back({b[0], b[1], b[2], b[3], box});
    }
    for (const Entry& a : _entries) {
      if (!a.box->afterFrame) continue;
      for (const Entry& b : _entries)
        if (!b.box->afterFrame || a.box->_serial < b.box->_serial) consider(a, b);
    }
  } else {
    // The bounds of every active box that frames do not move (the step passes never pair the
    // others), taken in the last step's order of `_sweep`, which then gets this step's order:
    // the boxes left out first, then the sorted ones.
    size_t out = 0;
    for (TriggerBox* box : _sweep) {
      if (!box->IsActive() || box->afterFrame) {
        _sweep[out++] = box;
        continue;
      }
      if (!box->CornersCurrent()) box->RefreshCorners();
      const float* b = box->_corners.bounds;
      _entries.push_back({b[0], b[1], b[2], b[3], box});
    }
    SortByLowestPoint();
    for (const Entry& e : _entries) _sweep[out++] = e.box;
    // Sweep over the boxes sorted by their lowest point.
    for (size_t i = 0; i < _entries.size(); ++i) {
      const Entry& a = _entries[i];
      for (size_t j = i + 1; j < _entries.size() && _entries[j].minY <= a.maxY; ++j) consider(a, _entries[j]);
    }
  }
  // The other pass's pairs stand as they are until that pass looks at them again.
  for (const Pair& p : _pairs)
    if (InAfterFramePass(p) != afterFrame) _newPairs.push_back(p);
  std::sort(_newPairs.begin(), _newPairs.end());

  // Leaves: in the old set, not in the new one.
  _changes.clear();
  std::set_difference(_pairs.begin(), _pairs.end(), _newPairs.begin(), _newPairs.end(),
                      std::back_inserter(_changes));
  size_t leaves = _changes.size();
  std::set_difference(_newPairs.begin(), _newPairs.end(), _pairs.begin(), _pairs.end(),
                      std::back_inserter(_changes));
  _pairs.swap(_newPairs);

  for (size_t i = 0; i < _changes.size(); ++i) {
    bool enter = i >= leaves;
    Pair p = _changes[i];
    // Look the boxes up each time: a callback may have destroyed one (its Remove already
    // told the partner).
    TriggerBox* a = BySerial(p.a);
    TriggerBox* b = BySerial(p.b);
    if (!a || !b) continue;
    if (enter && !std::binary_search(_pairs.begin(), _pairs.end(), p)) continue;
    Notify(*a, *b, enter);
    a = BySerial(p.a);
    b = BySerial(p.b);
    if (a && b) Notify(*b, *a, enter);
  }
}

void Physics::Clear() {
  _boxes.clear();
  _sweep.clear();
  _pairs.clear();
  std::fill(_serialIndex.begin(), _serialIndex.end(), 0);
}

}  // namespace gelmo
