/*
 * Runs the game around a single App: its constructor publishes itself in g_app, through which the
 * static Scenes functions reach it, and installs the services before the world is built. Scene
 * builders sit in a table separate from the App, so they can be registered before one exists.
 * Frame drains the events queued by PostEvent, advances time, steps physics, updates and draws,
 * and near its end carries out a scene load requested meanwhile. Loading in mid-frame would clear
 * the world under the code still walking it, hence the delay.
 */
#include "platform/app.hpp"

#include <map>

#include "platform/animator.hpp"
#include "platform/log.hpp"
#include "platform/physics.hpp"
#include "platform/time.hpp"

namespace gelmo {
namespace {
App* g_app = nullptr;
std::map<int, Scenes::Builder>& Builders() {
  static std::map<int, Scenes::Builder> builders;
  return builders;
}
}  // namespace

void Scenes::Register(int index, Builder builder) {
  Builders()[index] = std::move(builder);
}

void Scenes::Load(int index) {
  App* app = g_app;
  GELMO_ASSERT(app, "no app to load a scene in");
  // Several requests in one frame leave just the last index. A negative one is dropped, as -1
  // stands for no request.
  if (app->_inFrame) app->_pendingLoad = index;
  else app->DoLoad(index);
}

int Scenes::currentIndex() {
  return g_app ? g_app->_activeScene : -1;
}
int Scenes::loadCount() {
  return g_app ? g_app->_loadCount : 0;
}
void Scenes::SpritesChanged() {
  if (g_app) ++g_app->_spriteLists;
}

App::App(const Services& services) : _services(services) {
  GELMO_ASSERT(!g_app, "only one app at a time");
  g_app = this;
  Time::Reset();
  Input::Install(services.input);
  InstallDisplay(services.display);
  InstallDevice(services.device);
  InstallAudio(services.audio);
  if (services.store) Store::Install(services.store);
  _world = std::make_unique<World>();
  _frame.sprites.reserve(1024);
  _frame.ui.reserve(256);
}

App::~App() {
  Shutdown();
  // The world goes while the services are still installed and g_app is still set, so objects being
  // destroyed can reach them.
  _world.reset();
  Input::Install(nullptr);
  InstallDisplay(nullptr);
  InstallDevice(nullptr);
  InstallAudio(nullptr);
  if (_services.store) Store::Install(nullptr);
  g_app = nullptr;
}

App* App::Current() {
  return g_app;
}

void App::Shutdown() {
  if (_shutDown) return;
  _shutDown = true;
  // Objects go first, so that anything they store while being destroyed is part of the commit.
  _world->ClearAll();
  if (_services.store) _services.store->CommitPending();
}

void App::LoadNow(int index) {
  DoLoad(index);
}

void App::DoLoad(int index) {
  // Looking up the builder first stops an unknown index before the old scene is cleared.
  auto it = Builders().find(index);
  GELMO_ASSERT(it != Builders().end(), "no scene registered at this index");
  if (_services.store) _services.store->CommitPending();
  _world->ClearScene();
  UiSystem::SetSpacePresses(true);
  // Index and count change before the builder runs, so code it calls already sees the new scene.
  _activeScene = index;
  ++_loadCount;
  it->second();
}

void App::PostEvent(AppEvent e) {
  if (e == AppEvent::WillEnterBackground || e == AppEvent::FocusLost || e == AppEvent::Quit) {
    // The system may give no time after this returns: make every write durable now.
    if (_services.store) _services.store->CommitPending();
  }
  // Locked only after the commit, so a slow write does not hold up DrainEvents.
  std::lock_guard<std::mutex> lock(_eventMutex);
  if (_eventCount < _events.size()) _events[_eventCount++] = e;
}

void App::DrainEvents() {
  std::array<AppEvent, 32> events;
  size_t count;
  {
    // The queue is copied and the lock released before any handler runs: the mutex is not
    // recursive, so a handler calling PostEvent would otherwise deadlock. What it posts waits for
    // the next frame.
    std::lock_guard<std::mutex> lock(_eventMutex);
    events = _events;
    count = _eventCount;
    _eventCount = 0;
  }
  for (size_t i = 0; i < count; ++i) {
    AppEvent e = events[i];
    if (onEvent) onEvent(e);
    switch (e) {
      case AppEvent::WillEnterBackground:
      case AppEvent::FocusLost:
        AudioService().SetHeld(true);
        _world->RunInterrupted(true);
        break;
      case AppEvent::BackPressed: _world->RunInterrupted(true); break;
      case AppEvent::DidEnterForeground:
      case AppEvent::FocusGained:
        AudioService().SetHeld(false);
        _world->RunInterrupted(false);
        break;
      case AppEvent::Quit: _quit = true; break;
    }
  }
}

void App::Frame(double realDelta) {
  if (realDelta < 0) realDelta = 0;
  _inFrame = true;
  World& w = *_world;
  int sw = DisplayService().Width(), sh = DisplayService().Height();

  // 1. events and input
  if (onFrameStart) onFrameStart();
  DrainEvents();
  if (_services.input) _services.input->BeginFrame();
  _ui.HandleTouches(w, sw, sh);
  _ui.HandleKeys(w, sw, sh);

  // 2. time
  Time::State& t = Time::Mutable();
  ++t.frame;
  t.realDelta = realDelta;
  t.realTime += realDelta;
  // A long stall counts in full in realTime, but game time and animators take at most
  // kMaxFrameDelta of it, which limits the physics steps a frame must catch up on.
  double clamped = realDelta < Time::kMaxFrameDelta ? realDelta : Time::kMaxFrameDelta;
  t.gameDelta = clamped * t.timeScale;
  t.gameTime += t.gameDelta;

  // 3-5. starts and physics steps
  w.RunStarts();
  _accumulator += t.gameDelta;
  _stepsLastFrame = 0;
  constexpr double kEps = 1e-9;
  // At 60 frames a second and time scale 1, the first frame leaves 0.0167 and runs no step; the
  // next five run one each, the sixth reaching 0.02 only up to rounding. Without kEps that step
  // could slip to a later frame.
  while (_accumulator + kEps >= Time::kStepTime) {
    _accumulator -= Time::kStepTime;
    ++_stepsLastFrame;
    t.inFixed = true;
    w.RunSteps();
    w.physics().Step();
    t.inFixed = false;
  }
  // A step admitted by the tolerance can leave a tiny negative remainder.
  if (_accumulator < 0) _accumulator = 0;
  w.RunStarts();

  // 6-9. updates, timed routines, animators, late updates
  w.RunFrame();
  w.scheduler().RunTimed();
  float dt = float(t.gameDelta);
  float realDt = float(clamped);
  auto& animators = w.animators();
  for (size_t i = 0; i < animators.size(); ++i)
    if (animators[i]->IsActive()) animators[i]->Advance(animators[i]->onRealTime ? realDt : dt);
  w.RunAfterFrame();
  w.physics().AfterFrame();

  // 10. render
  if (_services.renderer && _services.renderer->WantsFrame()) {
    BuildRenderFrame(w, sw, sh, _frame, RenderTiming{_stepsLastFrame, _accumulator});
    _ui.AppendFocusDraws(w, sw, sh, _frame.ui);
    // Counters are compared instead of a flag being set, so a load during frames the renderer
    // skipped is still reported at the next drawn one.
    _frame.sceneChanged = _loadCount != _drawnLoad;
    _frame.sceneSpritesChanged = !_frame.sceneChanged && _spriteLists != _drawnSpriteList;
    if (_frame.sceneChanged || _frame.sceneSpritesChanged) {
      _drawnLoad = _loadCount;
      _drawnSpriteList = _spriteLists;
      CollectSceneSprites(w, _frame.sceneSprites);
    }
    _frame.sceneUi.clear();
    if (_frame.sceneChanged) {
      UiSystem::AppendSceneImages(w, sw, sh, _frame.sceneUi);
      UiSystem::AppendSceneLabels(w, sw, sh, _frame.sceneUi);
    }
    _services.renderer->Render(_frame);
  }

  // 11-13. end of frame
  w.scheduler().RunEndOfFrame();
  w.DestroyMarked();
  // From here a Load takes effect at once, including one made from onFrameEnd.
  _inFrame = false;
  if (_pendingLoad >= 0) {
    int index = _pendingLoad;
    _pendingLoad = -1;
    DoLoad(index);
  }
  if (onFrameEnd) onFrameEnd();
}

}  // namespace gelmo
