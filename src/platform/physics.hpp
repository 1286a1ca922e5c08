// 2D trigger contacts. Box areas live in their object's local units (size and offset), and
// their world shape follows the transform, rotation and negative scale included.
//
// After every physics step the set of overlapping pairs is computed (sweep over boxes sorted
// by their lowest point, then an exact oriented-box test) and compared with the previous
// step's sorted set. Callbacks then fire in a fixed order: first every pair that left, then
// every pair that entered, each in ascending order of the pair's (lower serial, higher
// serial); within a pair the box created first hears of the other first. Callbacks go to
// every enabled component on each box's object. Changes made by callbacks (new boxes,
// destroyed objects) take effect at the next step. A box whose object is destroyed or hidden
// ends its contacts: the partner hears a leave at that moment.
//
// A box that per-frame code moves (the gelmo follows the camera in its frame update) is marked
// `afterFrame`: its contacts are found once a frame, after every OnAfterFrame, where the frame
// leaves everything and the picture shows it, and not after the steps. Seen only at steps it
// would lag a frame behind its picture, and a touch lasting one frame would go unseen whenever
// that frame had no step (60 Hz frames, 50 Hz steps). The two passes share one set of pairs;
// each pass diffs only its own pairs, so a pair is entered and left once whichever pass sees it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/object.hpp"

namespace gelmo {

struct BoxSettings {
  Vector2 size{1, 1};
  Vector2 offset{0, 0};
  // Two boxes touch only if each one's category is in the other's mask.
  uint32_t category = 1;
  uint32_t mask = ~0u;
  // Moved by per-frame code: contacts found after the frame's updates instead of after steps.
  bool afterFrame = false;
};

class TriggerBox : public Component {
 public:
  GELMO_COMPONENT(TriggerBox)
  TriggerBox() = default;
  explicit TriggerBox(const BoxSettings& s);
  TriggerBox(const TriggerBox& o);

  Vector2 size{1, 1};
  Vector2 offset{0, 0};
  uint32_t category = 1;
  uint32_t mask = ~0u;
  bool afterFrame = false;

  // Corners in world space, counter-clockwise in local space.
  void WorldCorners(Vector2 out[4]) const;
  // The same, taken from the last call when neither the box nor any transform from its object up
  // to the root has changed since (same objects, same positions, angles and scales): the result
  // is then the one WorldCorners would compute, bit for bit, for a fraction of the work.
  // `bounds` gets the corners' least and greatest x, then y.
  void CachedWorldCorners(Vector2 out[4], float bounds[4]) const;
  bool Overlaps(const TriggerBox& other) const;
  uint32_t serial() const { return _serial; }

 protected:
  void EngineAttach() override;
  void EngineDetach() override;

 private:
  friend class Physics;
  // Whether the cached corners still hold (see CachedWorldCorners); cheap, called every pass.
  inline bool CornersCurrent() const;
  // Computes the corners and bounds into the cache, and keeps what they came from.
  void RefreshCorners() const;
  uint32_t _serial = 0;
  // What the cached corners were computed from: the transforms from this object up and their
  // inputs. A chain deeper than this is never cached.
  static constexpr int kCachedDepth = 6;
  struct CornerCache {
    int depth = -1;  // -1: nothing cached
    const Transform* chain[kCachedDepth] = {};
    // Each transform's position, angles and scale, as their bytes: equal bytes give equal results.
    float inputs[kCachedDepth][9] = {};
    Vector2 size, offset;
    Vector2 corners[4];
    float bounds[4] = {};
  };
  mutable CornerCache _corners;
};

class Physics {
 public:
  Physics();
  void Add(TriggerBox* box);
  void Remove(TriggerBox* box);  // ends its contacts (the partner hears a leave)
  // Computes contacts and fires the callbacks. Called after each step's OnSteps; covers
  // every pair of boxes neither of which is marked `afterFrame`.
  void Step();
  // The same for every pair with a box marked `afterFrame`. Called after the OnAfterFrames.
  void AfterFrame();
  size_t BoxCount() const { return _boxes.size(); }
  size_t ContactCount() const { return _pairs.size(); }
  bool Touching(const TriggerBox& a, const TriggerBox& b) const;
  // Ends the box's contacts now (its object was hidden); the partners hear a leave.
  void EndContactsOf(TriggerBox* box) { EndContacts(box); }
  void Clear();

 private:
  struct Pair {
    uint32_t a, b;  // serials, a < b
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
  };
  // A box in a pass: its bounds, with its corners left in its cache.
  struct Entry {
    float minX, maxX, minY, maxY;
    TriggerBox* box;
  };
  TriggerBox* BySerial(uint32_t serial) const;
  void EndContacts(TriggerBox* box);
  static void Notify(TriggerBox& self, TriggerBox& other, bool enter);
  void Pass(bool afterFrame);
  void SortByLowestPoint();  // sorts _entries for the sweep
  bool InAfterFramePass(const Pair& p) const;

  std::vector<TriggerBox*> _boxes;
  std::vector<TriggerBox*> _sweep;  // every box, in the last step pass's order
  std::vector<Entry> _entries;
  std::vector<Pair> _pairs;            // current contacts, sorted
  std::vector<Pair> _newPairs;         // scratch
  std::vector<Pair> _changes;          // scratch
  std::vector<uint32_t> _serialIndex;  // serial -> index in _boxes + 1 (0: none)
  uint32_t _nextSerial = 1;
  friend class TriggerBox;
};

}  // namespace gelmo
