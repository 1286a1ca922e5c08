/*
 * Owns a scene's objects, takes their components from registration to destruction and runs the
 * per-frame hooks. A component gets its order in Register, is created by CreateIfReady once its
 * object is shown, starts in RunStarts, and then sits in the hook lists while active. Relist moves
 * components between the start list and the hook lists, so it must follow a change to their active
 * or started state. Destroy only marks and queues; DestroyMarked erases, so object pointers last
 * until then.
 */
#include "platform/world.hpp"

#include <algorithm>

#include "platform/log.hpp"
#include "platform/physics.hpp"

namespace gelmo {
namespace {
World* g_current = nullptr;
}

World::World() : _scheduler(std::make_unique<Scheduler>()), _physics(std::make_unique<Physics>()) {
  _previous = g_current;
  g_current = this;
  _components.reserve(1024);
  for (auto* list : {&_stepHooks, &_frameHooks, &_afterFrameHooks}) list->items.reserve(512);
  _pendingStart.items.reserve(256);
  _toDestroy.reserve(256);
  _objects.reserve(1024);
}

World::~World() {
  // Must run while the members still exist: _scheduler and _physics are declared last and so
  // destroyed first, yet tearing down a component calls the scheduler. This world is also still
  // the current one for the OnDestroyed hooks.
  ClearAll();
  _templates.clear();
  if (g_current == this) g_current = _previous;
}

World& World::Current() {
  GELMO_ASSERT(g_current, "no world exists");
  return *g_current;
}
World* World::CurrentOrNull() {
  return g_current;
}

SceneObject* World::NewObject(std::string name, bool isTemplate) {
  auto obj = std::unique_ptr<SceneObject>(new SceneObject(this, std::move(name), isTemplate));
  SceneObject* raw = obj.get();
  raw->_serial = _nextSerial++;
  if (isTemplate) {
    raw->_shown = false;
    _templates.push_back(std::move(obj));
  } else {
    // Only live objects get a table id; templates are kept out of _objects, so the Find and Count
    // searches do not see them.
    raw->_id = ObjectTable::Allocate(raw);
    _objects.push_back(std::move(obj));
  }
  return raw;
}

SceneObject* World::CreateObject(std::string name, Transform* parent) {
  SceneObject* o = NewObject(std::move(name), false);
  if (parent) {
    GELMO_ASSERT(!parent->owner().isTemplate(), "a live object cannot be a child of a template");
    o->_transform._parent = parent;
    parent->_children.push_back(&o->_transform);
    o->RefreshActive(parent->owner().shown());
  }
  return o;
}

SceneObject* World::CreateTemplate(std::string name) {
  return NewObject(std::move(name), true);
}

void World::CopyHierarchy(const SceneObject& from, SceneObject& to, std::vector<Component*>& created) {
  to._tag = from._tag;
  to._shownSelf = from._shownSelf;
  to._transform.position = from._transform.position;
  to._transform.angles = from._transform.angles;
  to._transform.scale = from._transform.scale;
  for (const auto& c : from._components) {
    auto copy = c->Clone();
    Component* raw = copy.get();
    raw->_object = &to;
    to._components.push_back(std::move(copy));
    created.push_back(raw);
  }
  for (Transform* child : from._transform._children) {
    SceneObject* c = NewObject(child->_owner->_name, false);
    c->_transform._parent = &to._transform;
    to._transform._children.push_back(&c->_transform);
    // Depth first: `created` holds an object's components before those of its children, and Spawn
    // turns that into their hook order.
    CopyHierarchy(*child->_owner, *c, created);
  }
}

SceneObject* World::Spawn(const SceneObject* original, Transform* parent) {
  GELMO_ASSERT(original, "Spawn of nothing");
  SceneObject* root = NewObject(original->_name, false);
  // Only the root gets the suffix: a "Coin" with serial 57 becomes "Coin#57", which
  // FindNameContaining("Coin") matches and FindNamed("Coin") does not.
  root->_name += '#';
  root->_name += std::to_string(root->_serial);
  if (parent) {
    root->_transform._parent = parent;
    parent->_children.push_back(&root->_transform);
  }
  std::vector<Component*> created;
  created.reserve(8);
  CopyHierarchy(*original, *root, created);
  // Active flags first, so OnCreate sees the final hierarchy; then register in creation order.
  SetShownRecursive(*root, !parent || parent->owner().shown(), false);
  // Without this, Register would call OnCreate at once, while later siblings and children were
  // still unregistered. It is cleared before the second loop, so components added by an OnCreate
  // are created normally.
  _deferCreate = true;
  for (Component* c : created) Register(c);
  _deferCreate = false;
  for (Component* c : created) CreateIfReady(c);
  return root;
}

void World::Register(Component* c) {
  _components.push_back(c);
  c->_order = _nextOrder++;
  c->_hooks = c->HookMask();
  // It waits for its start if it is active, and joins the hook lists when it starts.
  Relist(c);
  c->EngineAttach();
  if (!_deferCreate) CreateIfReady(c);
}

void World::CreateIfReady(Component* c) {
  SceneObject* o = c->_object;
  if (c->_created || !o->_shown || o->_markedForDestroy) return;
  // Set before the call, so that showing the object again from inside OnCreate does not run it
  // twice.
  c->_created = true;
  c->OnCreate();
  // OnCreate may have hidden, disabled or destroyed the object, so all is checked again.
  // _wasEnabled records that OnShown was sent; OnHidden goes out only while it is set, which keeps
  // the two paired.
  if (!o->_markedForDestroy && o->_shown && c->_enabled && !c->_wasEnabled) {
    c->_wasEnabled = true;
    c->OnShown();
  }
}

void World::SetShownRecursive(SceneObject& o, bool parentActive, bool notify) {
  bool was = o._shown;
  o.RefreshActive(parentActive);
  bool now = o._shown;
  if (was != now)
    for (auto& c : o._components) Relist(c.get());
  if (notify && was != now) {
    for (auto& c : o._components) {
      Component* comp = c.get();
      if (now) {
        if (!comp->_created) {
          CreateIfReady(comp);
        } else if (comp->_enabled && !comp->_wasEnabled) {
          comp->_wasEnabled = true;
          comp->OnShown();
        }
      } else {
        _scheduler->StopOwnedBy(comp);
        if (comp->_wasEnabled) {
          comp->_wasEnabled = false;
          comp->OnHidden();
        }
      }
    }
    if (!now)
      for (auto& c : o._components)
        if (auto* box = dynamic_cast<TriggerBox*>(c.get())) _physics->EndContactsOf(box);
  }
  for (Transform* child : o._transform._children) SetShownRecursive(*child->_owner, now, notify);
}

void World::Destroy(SceneObject* object) {
  if (!object || object->_isTemplate || object->_markedForDestroy) return;
  // Mark the whole subtree; routines stop now, the objects go at the end of the frame.
  object->_markedForDestroy = true;
  _toDestroy.push_back(object);
  for (auto& c : object->_components) {
    Relist(c.get());
    _scheduler->StopOwnedBy(c.get());
  }
  for (Transform* child : object->_transform._children) Destroy(child->_owner);
}

void World::KeepAcrossScenes(SceneObject* object) {
  SceneObject* root = object;
  while (root->parent()) root = root->parent();
  root->_surviveLoads = true;
}

void World::DestroyMarked() {
  if (_toDestroy.empty()) return;
  // OnDestroyed may destroy more objects; keep going until nothing new is marked.
  size_t done = 0;
  while (done < _toDestroy.size()) {
    SceneObject* o = _toDestroy[done++];
    for (auto& c : o->_components) {
      Component* comp = c.get();
      if (comp->_wasEnabled) {
        comp->_wasEnabled = false;
        comp->OnHidden();
      }
      if (comp->_created) comp->OnDestroyed();
      // Stopped again because OnHidden or OnDestroyed may have started routines since Destroy
      // stopped the earlier ones.
      _scheduler->StopOwnedBy(comp);
      _scheduler->CancelCall(comp, nullptr);
      comp->EngineDetach();
    }
  }
  // The start and hook lists let go of them when they were marked.
  auto dead = [](const Component* c) { return c->_object->_markedForDestroy; };
  // Must come before the objects are erased: `dead` reads through c->_object, and an object owns
  // its components.
  _components.erase(std::remove_if(_components.begin(), _components.end(), dead), _components.end());
  // Children before parents do not matter: the destructor unlinks both ways.
  _objects.erase(std::remove_if(_objects.begin(), _objects.end(),
                                [](const std::unique_ptr<SceneObject>& o) { return o->_markedForDestroy; }),
                 _objects.end());
  _toDestroy.clear();
}

void World::ClearScene() {
  for (auto& o : _objects) {
    SceneObject* root = o.get();
    while (root->parent()) root = root->parent();
    // Only the root's flag counts, so a tree is kept or dropped as a whole. Destroy erases nothing
    // from _objects, which keeps this loop valid.
    if (!root->_surviveLoads) Destroy(o.get());
  }
  DestroyMarked();
  _templates.clear();
}

void World::ClearAll() {
  for (auto& o : _objects) Destroy(o.get());
  DestroyMarked();
}

// Scans in creation order, so the oldest match wins. Hidden objects are passed over here, though
// CountTagged counts them.
SceneObject* World::FindTagged(std::string_view tag) const {
  for (const auto& o : _objects)
    if (!o->_markedForDestroy && o->_shown && o->_tag == tag) return o.get();
  return nullptr;
}

SceneObject* World::FindNamed(std::string_view exactName) const {
  for (const auto& o : _objects)
    if (!o->_markedForDestroy && o->_shown && o->_name == exactName) return o.get();
  return nullptr;
}

SceneObject* World::FindNameContaining(std::string_view fragment) const {
  for (const auto& o : _objects)
    if (!o->_markedForDestroy && o->_shown && o->_name.find(fragment) != std::string::npos) return o.get();
  return nullptr;
}

size_t World::CountObjects() const {
  size_t n = 0;
  for (const auto& o : _objects) n += !o->_markedForDestroy;
  return n;
}

size_t World::CountTagged(std::string_view tag) const {
  size_t n = 0;
  for (const auto& o : _objects) n += !o->_markedForDestroy && o->_tag == tag;
  return n;
}

void World::Relist(Component* c) {
  if (!c->_order) return;  // not registered yet (a copy being made)
  const bool active = c->IsActive();
  // Acting only on a change keeps _pending and _listed equal to list membership, which the assert
  // in Remove depends on.
  if (const bool pending = active && !c->_started; pending != c->_pending) {
    c->_pending = pending;
    pending ? _pendingStart.Insert(c) : _pendingStart.Remove(c);
  }
  const bool listed = active && c->_started;
  if (listed == c->_listed) return;
  c->_listed = listed;
  for (auto [bit, list] : {std::pair{kHasOnStep, &_stepHooks}, std::pair{kHasOnFrame, &_frameHooks},
                           std::pair{kHasOnAfterFrame, &_afterFrameHooks}})
    if (c->_hooks & bit) listed ? list->Insert(c) : list->Remove(c);
}

bool World::HookList::Before(const Component* a, const Component* b) {
  return a->_order < b->_order;
}

void World::HookList::Insert(Component* c) {
  items.insert(std::lower_bound(items.begin(), items.end(), c, Before), c);
  // With orders 3, 5, 8 and 5 running, next is 2. Inserting 4 moves next to 3, or 5 would run
  // twice; inserting 6 leaves it at 2, so 6 runs in this pass.
  if (running && c->_order <= visited) ++next;  // among those visited: its turn is over
}

void World::HookList::Remove(Component* c) {
  auto it = std::lower_bound(items.begin(), items.end(), c, Before);
  GELMO_ASSERT(it != items.end() && *it == c, "a listed component is missing from its hook list");
  items.erase(it);
  // With 5 running in 3, 5, 8, removing 5 leaves 8 at index 1, so next drops from 2 to 1;
  // otherwise 8 would be skipped.
  if (running && c->_order <= visited) --next;
}

template <bool kLimited, class F>
void World::HookList::Run(F&& f, uint64_t limit) {
  // A list has room for one pass's position, so a nested pass would lose the outer one's place.
  GELMO_ASSERT(!running, "a hook pass inside itself");
  running = true;
  visited = 0;
  // Components added during a hook pass have not started, so they are not here yet.
  for (next = 0; next < items.size() && (!kLimited || items[next]->_order < limit);) {
    // Moves on before f runs, because Insert and Remove adjust next as an index already past the
    // running entry.
    Component* c = items[next++];
    visited = c->_order;
    f(c);
  }
  running = false;
}

void World::RunStarts() {
  if (_pendingStart.items.empty()) return;
  // Components created by the OnStart calls of this pass start in the next one.
  _pendingStart.Run<true>(
      [this](Component* c) {
        if (!c->_created) return;  // starts once created
        c->_started = true;
        // Done before OnStart, so a component that hides or destroys itself there is taken out of
        // the hook lists it has just joined.
        Relist(c);  // from the start list to the hook lists
        c->OnStart();
      },
      _nextOrder);
}

void World::RunSteps() {
  _stepHooks.Run([](Component* c) { c->OnStep(); });
}
void World::RunFrame() {
  _frameHooks.Run([](Component* c) { c->OnFrame(); });
}
void World::RunAfterFrame() {
  _afterFrameHooks.Run([](Component* c) { c->OnAfterFrame(); });
}
void World::RunInterrupted(bool paused) {
  // Goes by index and rereads the size, since OnInterrupted may register components and move the
  // storage; those added are visited too.
  for (size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i];
    if (c->_created && c->IsActive()) c->OnInterrupted(paused);
  }
}

}  // namespace gelmo
