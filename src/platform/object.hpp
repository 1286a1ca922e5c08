// The scene model: scene objects with a transform and components, weak handles that notice
// when an object is gone, and the Component base class with the engine's hooks.
//
// Ownership: the World owns every live object; a template (an object prepared to be copied)
// is owned by the World too but is never updated, drawn or touched by contacts. Components
// are owned by their object and live exactly as long as it does. Anything that can outlive
// an object (a static Instance, a field pointing at another object, a routine's owner) holds
// a Ref<T>: a pointer plus the object's slot and generation, checked on every use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/assert.hpp"
#include "platform/math.hpp"

namespace gelmo {

class SceneObject;
class Component;
class World;
class TriggerBox;
class Routine;
class SpriteView;
// Per-frame hooks a component class overrides (see HooksOf).
enum HookBits : uint8_t { kHasOnStep = 1, kHasOnFrame = 2, kHasOnAfterFrame = 4, kHasAllHooks = 7 };
struct SpriteChoice;

// Slot + generation of a scene object. Generation 0 never names a live object.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

class ObjectTable {
 public:
  static ObjectId Allocate(SceneObject* object);
  static void Release(ObjectId id);
  static SceneObject* Resolve(ObjectId id);
};

// 3D rotation and 2D affine helpers for transforms.
struct Matrix {
  // Column-major 3x4: m[0..2] x axis, m[3..5] y axis, m[6..8] z axis, m[9..11] translation.
  float m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  Vector3 TransformPoint(Vector3 p) const;
  Vector3 TransformVector(Vector3 v) const;
  Matrix operator*(const Matrix& o) const;
  static Matrix TRS(Vector3 t, Vector3 eulerDegrees, Vector3 s);
};

inline Vector3 Matrix::TransformPoint(Vector3 p) const {
  return {m[0] * p.x + m[3] * p.y + m[6] * p.z + m[9], m[1] * p.x + m[4] * p.y + m[7] * p.z + m[10],
          m[2] * p.x + m[5] * p.y + m[8] * p.z + m[11]};
}

class Transform {
 public:
  Vector3 position;
  Vector3 angles;  // degrees, applied z, then x, then y
  Vector3 scale{1, 1, 1};

  SceneObject& owner() const { return *_owner; }
  Transform* parent() const { return _parent; }
  // Re-parents; the local values are kept (the object moves with its new parent).
  void SetParent(Transform* parent);
  const std::vector<Transform*>& children() const { return _children; }

  Matrix LocalToWorld() const;
  Vector3 WorldPosition() const;
  void SetWorldPosition(Vector3 world);
  // The object's up axis in world space (normalised).
  Vector3 up() const;
  // Turns the object about z so that its up axis points along `direction` (x, y used).
  void SetUp(Vector3 direction);

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* _owner = nullptr;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
};

class SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool HasTag(std::string_view tag) const { return _tag == tag; }

  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }
  SceneObject* parent() const { return _transform._parent ? _transform._parent->_owner : nullptr; }

  bool shownSelf() const { return _shownSelf; }
  bool shown() const { return _shown; }
  // Hiding an object stops the routines of its components and those of its children.
  void SetShown(bool active);

  bool isTemplate() const { return _isTemplate; }
  bool destroyed() const { return _markedForDestroy; }
  ObjectId id() const { return _id; }
  uint64_t serial() const { return _serial; }
  World& world() const { return *_world; }

  template <class T, class... Args>
  T* Add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* Find() const {
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* FindInChildren() const {
    if (T* t = Find<T>()) return t;
    for (Transform* child : _transform._children)
      if (T* t = child->_owner->FindInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  // Child lookup by exact name (direct children only).
  SceneObject* FindChild(std::string_view name) const;

 private:
  friend class World;
  friend class Transform;
  SceneObject(World* world, std::string name, bool isTemplate);
  void Attach(std::unique_ptr<Component> c);
  void RefreshActive(bool parentActive);

  World* _world;
  std::string _name;
  std::string _tag = "";
  Transform _transform;
  std::vector<std::unique_ptr<Component>> _components;
  ObjectId _id;
  uint64_t _serial = 0;
  bool _shownSelf = true;
  bool _shown = true;
  bool _isTemplate = false;
  bool _markedForDestroy = false;
  bool _surviveLoads = false;
};

// Weak handle to a scene object or a component: reports "not alive" once the object is
// destroyed (at the end of the frame in which Destroy was called).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : _ptr(p) {
    if (p) _id = OwnerOf(p).id();
  }
  bool alive() const { return _ptr && ObjectTable::Resolve(_id) != nullptr; }
  explicit operator bool() const { return alive(); }
  T* get() const { return alive() ? _ptr : nullptr; }
  T* operator->() const {
    GELMO_ASSERT(alive(), "use of a destroyed scene object");
    return _ptr;
  }
  T& operator*() const { return *operator->(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { *this = Ref(); }

 private:
  static const SceneObject& OwnerOf(const T* p) {
    if constexpr (std::is_base_of_v<SceneObject, T>) return *p;
    else return p->owner();
  }
  T* _ptr = nullptr;
  ObjectId _id;
};

class Component {
 public:
  Component() = default;
  // Copies made when a template is instantiated keep the game's fields and the enabled
  // flag, never the engine's bookkeeping.
  Component(const Component& other) : _enabled(other._enabled) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // Every concrete component declares GELMO_COMPONENT(ClassName) so copies keep their type.
  virtual std::unique_ptr<Component> Clone() const = 0;
  // The per-frame hooks this class overrides (HookBits); GELMO_COMPONENT fills it in.
  virtual uint8_t HookMask() const { return kHasAllHooks; }

  // Hooks, called by the engine.
  virtual void OnCreate() {}
  virtual void OnShown() {}
  virtual void OnHidden() {}
  virtual void OnStart() {}
  virtual void OnFrame() {}
  virtual void OnStep() {}
  virtual void OnAfterFrame() {}
  virtual void OnContactBegin(TriggerBox& /*other*/) {}
  virtual void OnContactEnd(TriggerBox& /*other*/) {}
  virtual void OnDestroyed() {}
  // The app went to the background / lost focus (true) or came back (false).
  virtual void OnInterrupted(bool /*paused*/) {}
  // Pictures this component may put on a SpriteView later (animation frames, a picture per
  // setting), so the renderer can prepare them when the scene loads rather than mid-play.
  virtual void ListSprites(std::vector<SpriteChoice>& /*out*/) const {}

  SceneObject& owner() const { return *_object; }
  Transform& transform() const { return _object->transform(); }
  template <class T>
  T* Find() const {
    return _object->Find<T>();
  }
  // Enabled and on an object that is active in the hierarchy and not being destroyed.
  bool IsActive() const {
    return _enabled && _object && _object->shown() && !_object->destroyed() && !_object->isTemplate();
  }
  // A disabled component keeps its object and its routines but gets no per-frame hooks; the
  // world's hook passes hear of the change at once (see World::Relist).
  bool enabled() const { return _enabled; }
  void SetEnabled(bool on);

  // Routines (see routine.hpp). Starting runs the routine at once up to its first wait.
  void StartRoutine(const Routine& routine);
  void StopRoutine(const Routine& routine);
  void StopAllRoutines();

  // Delayed and repeating calls of an operation of this component, counted in game time
  // (they stand still while the time scale is 0). The name identifies the call for
  // CancelCall / IsCallPending.
  template <class T>
  void CallLater(const char* name, void (T::*op)(), float delay) {
    ScheduleCall(name, static_cast<T*>(this), op, delay, -1.0f);
  }
  template <class T>
  void CallRepeating(const char* name, void (T::*op)(), float delay, float period) {
    ScheduleCall(name, static_cast<T*>(this), op, delay, period);
  }
  void CancelCall(const char* name);
  void CancelCall();
  bool IsCallPending(const char* name) const;

 protected:
  // Engine components override these to join their subsystem (physics, render lists).
  virtual void EngineAttach() {}
  virtual void EngineDetach() {}

 private:
  friend class SceneObject;
  friend class World;
  template <class T>
  void ScheduleCall(const char* name, T* self, void (T::*op)(), float delay, float period);
  void ScheduleCallErased(const char* name, void (*thunk)(Component*, const void*), const void* op,
                          size_t opSize, float delay, float period);

  SceneObject* _object = nullptr;
  uint64_t _order = 0;  // registration order in its world: the order of every hook pass
  uint8_t _hooks = 0;   // HookMask(), read once when registered
  bool _enabled = true;
  bool _created = false;
  bool _started = false;
  bool _pending = false;     // waits in the world's start list: active, not started yet
  bool _listed = false;      // in the world's hook lists: started and active
  bool _wasEnabled = false;  // last OnShown/OnHidden state delivered
};

template <class T>
void Component::ScheduleCall(const char* name, T* self, void (T::*op)(), float delay, float period) {
  (void)self;
  using Op = void (T::*)();
  static_assert(sizeof(Op) <= 16, "member pointer too large");
  ScheduleCallErased(
      name, [](Component* c, const void* p) { (static_cast<T*>(c)->**static_cast<const Op*>(p))(); }, &op,
      sizeof(Op), delay, period);
}

// Which of the per-frame hooks a class overrides, told by the type of its member pointer: a
// hook it does not override is still Component's own. The world's hook passes visit only the
// components whose class has the hook.
template <class T>
constexpr uint8_t HooksOf() {
  using Plain = void (Component::*)();
  return uint8_t((std::is_same_v<decltype(&T::OnStep), Plain> ? 0 : kHasOnStep) |
                 (std::is_same_v<decltype(&T::OnFrame), Plain> ? 0 : kHasOnFrame) |
                 (std::is_same_v<decltype(&T::OnAfterFrame), Plain> ? 0 : kHasOnAfterFrame));
}

#define GELMO_COMPONENT(Type)                                  \
  std::unique_ptr<::gelmo::Component> Clone() const override { \
    return std::make_unique<Type>(*this);                      \
  }                                                            \
  uint8_t HookMask() const override {                          \
    return ::gelmo::HooksOf<Type>();                           \
  }

// Game-facing helpers on the current world.
SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
// A template: prepared like any object, copied by Spawn, never updated itself.
SceneObject* CreateTemplate(std::string name);
// Copies an object or template with its children and components, under `parent`. The
// copy's name is the original's followed by '#' and the copy's serial ("Spike#42").
SceneObject* Spawn(const SceneObject* original, Transform* parent = nullptr);
// Marks the object (and its children) for destruction at the end of the frame.
void Destroy(SceneObject* object);
void KeepAcrossScenes(SceneObject* object);
SceneObject* FindTagged(std::string_view tag);
SceneObject* FindNamed(std::string_view exactName);
SceneObject* FindNameContaining(std::string_view fragment);

}  // namespace gelmo
