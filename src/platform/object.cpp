/*
 * Implements scene objects with their transforms and components, and the table of ids through
 * which objects can be looked up after they may have gone. Transforms point at each other in both
 * directions, so SetParent and the destructor must edit both ends of a link. Changes to
 * visibility, components and routines are passed on to the object's World, except for templates,
 * which only record them or ignore them. The free helpers at the end mostly work on the current
 * World.
 */
#include "platform/object.hpp"

#include <algorithm>
#include <cmath>

#include "platform/routine.hpp"
#include "platform/scheduler.hpp"
#include "platform/world.hpp"

namespace gelmo {

// ---- object table ------------------------------------------------------------------
namespace {
// Slots are reused but not removed, so an index stays in range once given out, and the generation
// tells one occupant from the next. It starts at 1 because 0 in an ObjectId means no object.
struct Slot {
  SceneObject* object = nullptr;
  uint32_t generation = 1;
};
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots;
  return slots;
}
std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}  // namespace

ObjectId ObjectTable::Allocate(SceneObject* object) {
  auto& slots = Slots();
  auto& free = FreeSlots();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = uint32_t(slots.size());
    slots.push_back({});
  }
  slots[index].object = object;
  return {index, slots[index].generation};
}

void ObjectTable::Release(ObjectId id) {
  auto& slots = Slots();
  // A stale id is ignored. Otherwise a second release would put the index on the free list twice
  // and hand one slot to two objects.
  if (id.index >= slots.size() || slots[id.index].generation != id.generation) return;
  slots[id.index].object = nullptr;
  ++slots[id.index].generation;
  // After 4294967295 the counter wraps to 0, which Resolve takes for no object, so that value is
  // skipped.
  if (slots[id.index].generation == 0) slots[id.index].generation = 1;
  FreeSlots().push_back(id.index);
}

SceneObject* ObjectTable::Resolve(ObjectId id) {
  auto& slots = Slots();
  if (id.generation == 0 || id.index >= slots.size()) return nullptr;
  const Slot& s = slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

// ---- matrix --------------------------------------------------------------------------
Vector3 Matrix::TransformVector(Vector3 v) const {
  // m holds the three axis columns first and the translation in m[9] to m[11]. The translation is
  // left out here, so a direction is turned and scaled but not shifted.
  return {m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
          m[2] * v.x + m[5] * v.y + m[8] * v.z};
}

// The product applies o first, then this matrix. The bottom row 0 0 0 1 is implied, so only the
// last column adds this translation: shifts by 2 and 3 along x combine to 1 * 3 + 2 = 5.
Matrix Matrix::operator*(const Matrix& o) const {
  Matrix r;
  for (int col = 0; col < 4; ++col) {
    const float* oc = &o.m[col * 3];
    for (int row = 0; row < 3; ++row) {
      float v = m[row] * oc[0] + m[3 + row] * oc[1] + m[6 + row] * oc[2];
      if (col == 3) v += m[9 + row];
      r.m[col * 3 + row] = v;
    }
  }
  return r;
}

Matrix Matrix::TRS(Vector3 t, Vector3 e, Vector3 s) {
  // Rotation applied z first, then x, then y: R = Ry * Rx * Rz.
  Matrix r;
  // Without rotation the columns are just the scales on the diagonal, which saves six
  // trigonometric calls.
  if (e.x == 0 && e.y == 0 && e.z == 0) {
    r.m[0] = s.x;
    r.m[1] = 0;
    r.m[2] = 0;
    r.m[3] = 0;
    r.m[4] = s.y;
    r.m[5] = 0;
    r.m[6] = 0;
    r.m[7] = 0;
    r.m[8] = s.z;
  } else {
    float cx = std::cos(e.x * kDegToRad), sx = std::sin(e.x * kDegToRad);
    float cy = std::cos(e.y * kDegToRad), sy = std::sin(e.y * kDegToRad);
    float cz = std::cos(e.z * kDegToRad), sz = std::sin(e.z * kDegToRad);
    // Columns of Ry*Rx*Rz.
    float c0[3] = {cy * cz + sy * sx * sz, cx * sz, -sy * cz + cy * sx * sz};
    float c1[3] = {-cy * sz + sy * sx * cz, cx * cz, sy * sz + cy * sx * cz};
    float c2[3] = {sy * cx, -sx, cy * cx};
    // Scaling whole columns applies the scale before the rotation, so it stretches along the
    // object's own axes.
    for (int i = 0; i < 3; ++i) {
      r.m[i] = c0[i] * s.x;
      r.m[3 + i] = c1[i] * s.y;
      r.m[6 + i] = c2[i] * s.z;
    }
  }
  r.m[9] = t.x;
  r.m[10] = t.y;
  r.m[11] = t.z;
  return r;
}

// ---- transform -------------------------------------------------------------------------
void Transform::SetParent(Transform* parent) {
  // The local position, angles and scale are kept, so an object moves in the world when its new
  // parent is placed differently.
  if (parent == _parent || parent == this) return;
  if (_parent) {
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  _parent = parent;
  if (_parent) _parent->_children.push_back(this);
  if (_owner && !_owner->isTemplate() && _owner->_world) {
    // A root counts as having a shown parent. The links are already changed at this point, so the
    // new parent decides.
    bool parentActive = !_parent || _parent->_owner->shown();
    _owner->world().SetShownRecursive(*_owner, parentActive, true);
  }
}

// Worked out anew through the whole parent chain on each call. Nothing is cached, so a changed
// position or angle counts at once, and the cost grows with depth.
Matrix Transform::LocalToWorld() const {
  Matrix local = Matrix::TRS(position, angles, scale);
  return _parent ? _parent->LocalToWorld() * local : local;
}

Vector3 Transform::WorldPosition() const {
  if (!_parent) return position;
  return _parent->LocalToWorld().TransformPoint(position);
}

void Transform::SetWorldPosition(Vector3 world) {
  if (!_parent) {
    position = world;
    return;
  }
  // Invert the parent's map (3x3 inverse; parents here are rotations and scales).
  Matrix p = _parent->LocalToWorld();
  const float* m = p.m;
  float a = m[0], b = m[3], c = m[6], d = m[1], e = m[4], f = m[7], g = m[2], h = m[5], i = m[8];
  float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  // A parent flattened on some axis has no inverse, and the position then stays as it was. The
  // limit is absolute: a uniform scale of 0.00001 gives 1e-15 and counts as flat.
  if (std::fabs(det) < 1e-12f) return;
  // Takes off the parent's translation first, then its rotation and scale. With a parent at x 10
  // and scale 2, world x 14 leaves 4 and gives a local x of 2.
  Vector3 v = world - Vector3{m[9], m[10], m[11]};
  // Stored row by row, unlike Matrix, which is stored by columns.
  float inv[9] = {(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det,
                  (f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det,
                  (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det};
  position = {inv[0] * v.x + inv[1] * v.y + inv[2] * v.z, inv[3] * v.x + inv[4] * v.y + inv[5] * v.z,
              inv[6] * v.x + inv[7] * v.y + inv[8] * v.z};
}

Vector3 Transform::up() const {
  // The rotation's y axis, without the scale (mirroring by scale does not turn "up").
  Matrix r = Matrix::TRS({}, angles, {1, 1, 1});
  Vector3 u{r.m[3], r.m[4], r.m[5]};
  // Applies the ancestors' rotations from the nearest outward, the same order in which
  // LocalToWorld nests them.
  for (const Transform* p = _parent; p; p = p->_parent)
    u = Matrix::TRS({}, p->angles, {1, 1, 1}).TransformVector(u);
  return u.normalized();
}

// Works in the parent's frame and in the plane: z is ignored, and the x and y angles are reset.
// The direction {1, 0} gives atan2(-1, 0), or -90 degrees, which turns the y axis onto +x. A zero
// direction has no angle and changes nothing.
void Transform::SetUp(Vector3 direction) {
  if (direction.x == 0 && direction.y == 0) return;
  float angle = std::atan2(-direction.x, direction.y) / kDegToRad;
  angles = {0, 0, angle};
}

// ---- scene object ------------------------------------------------------------------------
SceneObject::SceneObject(World* world, std::string name, bool isTemplate)
    : _world(world), _name(std::move(name)), _isTemplate(isTemplate) {
  _transform._owner = this;
}

SceneObject::~SceneObject() {
  if (_transform._parent) {
    auto& siblings = _transform._parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &_transform), siblings.end());
  }
  // Children are cut loose, not destroyed: they become roots and keep their local values, which
  // now count as world ones.
  for (Transform* child : _transform._children) child->_parent = nullptr;
  // Cleared before the id is released, so the id still resolves to this object while component
  // destructors run.
  _components.clear();
  if (_id.generation) ObjectTable::Release(_id);
}

void SceneObject::SetShown(bool active) {
  if (_shownSelf == active) return;
  _shownSelf = active;
  if (_isTemplate || !_world) return;
  bool parentActive = !parent() || parent()->shown();
  _world->SetShownRecursive(*this, parentActive, true);
}

// The object's own switch and the inherited state are kept apart, so a child hidden by itself
// stays hidden when its parent is shown again.
void SceneObject::RefreshActive(bool parentActive) {
  _shown = parentActive && _shownSelf;
}

// Looks at direct children only; among equal names the one attached first wins.
SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (Transform* child : _transform._children)
    if (child->_owner->_name == name) return child->_owner;
  return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The back pointer and the ownership are settled before Register, so the World receives a
  // component that already knows its object.
  raw->_object = this;
  _components.push_back(std::move(c));
  if (!_isTemplate && _world) _world->Register(raw);
}

// ---- component -------------------------------------------------------------------------

void Component::SetEnabled(bool on) {
  if (_enabled == on) return;
  _enabled = on;
  if (_object && !_object->isTemplate()) _object->world().Relist(this);
}

// The component is passed as the routine's owner, the same key StopAllRoutines uses. Before it is
// attached, or on a template, the call does nothing.
void Component::StartRoutine(const Routine& routine) {
  if (!_object || _object->isTemplate()) return;
  _object->world().scheduler().Start(this, routine);
}

void Component::StopRoutine(const Routine& routine) {
  routine.Stop();
}

void Component::StopAllRoutines() {
  if (_object && !_object->isTemplate()) _object->world().scheduler().StopOwnedBy(this);
}

void Component::CancelCall(const char* name) {
  if (_object && !_object->isTemplate()) _object->world().scheduler().CancelCall(this, name);
}

void Component::CancelCall() {
  CancelCall(nullptr);
}

bool Component::IsCallPending(const char* name) const {
  return _object && !_object->isTemplate() && _object->world().scheduler().IsCallPending(this, name);
}

void Component::ScheduleCallErased(const char* name, void (*thunk)(Component*, const void*), const void* op,
                                   size_t opSize, float delay, float period) {
  if (!_object || _object->isTemplate()) return;
  _object->world().scheduler().AddCall(this, name, thunk, op, opSize, delay, period);
}

// ---- free helpers ------------------------------------------------------------------------
SceneObject* CreateObject(std::string name, Transform* parent) {
  // Needs a current World, as do the other creating and finding helpers.
  return World::Current().CreateObject(std::move(name), parent);
}
SceneObject* CreateTemplate(std::string name) {
  return World::Current().CreateTemplate(std::move(name));
}
SceneObject* Spawn(const SceneObject* original, Transform* parent) {
  return World::Current().Spawn(original, parent);
}
void Destroy(SceneObject* object) {
  // Goes to the object's own World, which need not be the current one. Null and templates are
  // ignored.
  if (object && !object->isTemplate()) object->world().Destroy(object);
}
void KeepAcrossScenes(SceneObject* object) {
  if (object) object->world().KeepAcrossScenes(object);
}
SceneObject* FindTagged(std::string_view tag) {
  return World::Current().FindTagged(tag);
}
SceneObject* FindNamed(std::string_view exactName) {
  return World::Current().FindNamed(exactName);
}
SceneObject* FindNameContaining(std::string_view fragment) {
  return World::Current().FindNameContaining(fragment);
}

}  // namespace gelmo
