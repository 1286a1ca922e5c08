// The World holds the current scene's objects and runs their hooks; the App calls it in
// the fixed frame order (see app.hpp). There is one current World per process.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.hpp"
#include "platform/scheduler.hpp"

namespace gelmo {

class Physics;
class Animator;
class SpriteView;
class Camera;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();

  SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
  SceneObject* CreateTemplate(std::string name);
  SceneObject* Spawn(const SceneObject* original, Transform* parent);
  void Destroy(SceneObject* object);
  void KeepAcrossScenes(SceneObject* object);

  SceneObject* FindTagged(std::string_view tag) const;
  SceneObject* FindNamed(std::string_view exactName) const;
  SceneObject* FindNameContaining(std::string_view fragment) const;
  template <class T>
  T* FindComponent() const {
    for (const auto& o : _objects)
      if (!o->_markedForDestroy && o->_shown)
        if (T* t = o->Find<T>()) return t;
    return nullptr;
  }
  // Live (not template, not yet destroyed) objects, optionally only those with a tag.
  size_t CountObjects() const;
  size_t CountTagged(std::string_view tag) const;
  template <class F>
  void ForEachObject(F&& f) const {
    for (const auto& o : _objects)
      if (!o->_markedForDestroy) f(*o);
  }
  // The current scene's templates, children included.
  template <class F>
  void ForEachTemplate(F&& f) const {
    for (const auto& o : _templates) f(*o);
  }

  // Frame phases, in the order the App calls them.
  void RunStarts();
  void RunSteps();
  void RunFrame();
  void RunAfterFrame();
  void RunInterrupted(bool paused);
  void DestroyMarked();
  // Destroys everything that does not survive loads, then every template.
  void ClearScene();
  // Destroys everything, survivors included (app exit, tests).
  void ClearAll();

  Scheduler& scheduler() { return *_scheduler; }
  Physics& physics() { return *_physics; }

  // Engine subsystems register their components here.
  std::vector<Animator*>& animators() { return _animators; }
  std::vector<SpriteView*>& spriteViews() { return _spriteViews; }
  std::vector<Camera*>& cameras() { return _cameras; }
  // Root objects in creation order (UI traversal starts here).
  template <class F>
  void ForEachRoot(F&& f) const {
    for (const auto& o : _objects)
      if (!o->_markedForDestroy && !o->parent()) f(*o);
  }

  size_t ComponentCount() const { return _components.size(); }
  // Objects and templates made so far in this world (serials are never reused): a component
  // that waits for some object to appear searches again only when this has moved.
  uint64_t ObjectsMade() const { return _nextSerial - 1; }

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;
  SceneObject* NewObject(std::string name, bool isTemplate);
  void Register(Component* c);
  void CreateIfReady(Component* c);
  void DestroyNow(SceneObject* o);
  void CopyHierarchy(const SceneObject& from, SceneObject& to, std::vector<Component*>& created);
  void SetShownRecursive(SceneObject& o, bool parentActive, bool notify);
  // Puts a component into the start list or its hook lists, or takes it out, as it is now
  // started and active or not; called on every change of either (registered, enabled, shown,
  // started, destroyed).
  void Relist(Component* c);

  // The started, active components whose class has one per-frame hook, in registration order.
  // A pass walks it in that order; an entry added or removed among those already visited moves
  // the pass's index along, so a pass sees what asking every component at its turn would: one
  // enabled or shown later in the order runs in the same pass, one earlier (or the one running,
  // disabled and enabled again) waits for the next.
  struct HookList {
    std::vector<Component*> items;
    size_t next = 0;       // while `running`: the index of the next entry to visit
    uint64_t visited = 0;  // while `running`: the order of the entry visited last
    bool running = false;
    void Insert(Component* c);
    void Remove(Component* c);
    // Visits the entries registered before `limit` (an order), if given.
    template <bool kLimited = false, class F>
    void Run(F&& f, uint64_t limit = 0);
    static bool Before(const Component* a, const Component* b);
  };

  std::vector<std::unique_ptr<SceneObject>> _objects;    // live objects in creation order
  std::vector<std::unique_ptr<SceneObject>> _templates;  // templates of the current scene
  std::vector<Component*> _components;                   // components of live objects
  // Those of them started and active whose class has OnStep / OnFrame / OnAfterFrame.
  HookList _stepHooks, _frameHooks, _afterFrameHooks;
  // Active components that have not started yet: an inactive one joins when it becomes active.
  HookList _pendingStart;
  std::vector<SceneObject*> _toDestroy;
  std::vector<Animator*> _animators;
  std::vector<SpriteView*> _spriteViews;
  std::vector<Camera*> _cameras;
  std::unique_ptr<Scheduler> _scheduler;
  std::unique_ptr<Physics> _physics;
  uint64_t _nextSerial = 1;
  uint64_t _nextOrder = 1;  // registration order of components
  bool _componentsDirty = false;
  bool _deferCreate = false;
  World* _previous = nullptr;
};

}  // namespace gelmo
