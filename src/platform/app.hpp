// The application: owns the world and the services, loads scenes, and runs the frame loop.
// The order of one frame is written down here and only here:
//
//   1. platform events queued since the last frame (background / focus), then input
//      (touches and keys latched for the frame; UI buttons hear their clicks)
//   2. real time advances by the frame's real delta; frame time = delta x time scale
//   3. OnStart of components that have not started yet
//   4. physics steps of 0.02 s of game time, as many as the accumulated game time allows;
//      each step: every OnStep, then contacts, then enter/leave callbacks
//   5. OnStart of components created during the steps
//   6. every OnFrame
//   7. routines waiting for game or real seconds, then delayed and repeating calls
//   8. animators advance
//   9. every OnAfterFrame, then the contacts of boxes that frames move (TriggerBox::afterFrame)
//      with their enter/leave callbacks, where the frame leaves everything and the picture shows it
//  10. render
//  11. routines waiting for the end of the frame
//  12. destroy what was marked during the frame
//  13. a scene load requested during the frame takes effect (store committed first)
//
// Start runs before the physics steps too, so no component sees OnStep before OnStart.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/input.hpp"
#include "platform/render.hpp"
#include "platform/services.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

namespace gelmo {

enum class AppEvent : uint8_t {
  WillEnterBackground,
  DidEnterForeground,
  FocusLost,
  FocusGained,
  BackPressed,
  Quit
};

struct Services {
  IInput* input = nullptr;
  IDisplay* display = nullptr;
  IAudioOut* audio = nullptr;
  IDevice* device = nullptr;
  IRenderer* renderer = nullptr;
  IStore* store = nullptr;
};

class Scenes {
 public:
  using Builder = std::function<void()>;
  static void Register(int index, Builder builder);
  // Takes effect after the current frame (at once when no frame is running).
  static void Load(int index);
  static int currentIndex();
  static int loadCount();  // scenes loaded so far
  // What the scene may show has changed (Component::ListSprites answers otherwise now): the
  // renderer is handed the new list at the next drawn frame.
  static void SpritesChanged();
};

class App {
 public:
  explicit App(const Services& services);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  static App* Current();

  // Loads a scene right away (used for the first scene and by tests).
  void LoadNow(int index);
  // Runs one frame that took `realDelta` seconds of real time.
  void Frame(double realDelta);
  // Thread-safe: may be called from a system callback outside the frame loop. Background
  // events commit the store before returning; every event reaches the game's components at
  // the start of the next frame (OnInterrupted).
  void PostEvent(AppEvent e);
  bool quitRequested() const { return _quit.load(); }
  void RequestQuit() { _quit = true; }
  // Commits the store and destroys every object. Called by the destructor if not before.
  void Shutdown();

  World& world() { return *_world; }
  // The UI side of the frames: where the keys left the focus.
  const UiSystem& ui() const { return _ui; }
  const Services& services() const { return _services; }
  const RenderFrame& lastFrame() const { return _frame; }
  int physicsStepsLastFrame() const { return _stepsLastFrame; }
  // Game time not yet taken by a physics step: part of what a run starts from, so a replay
  // of the run starts from it too.
  double stepAccumulator() const { return _accumulator; }
  void SetStepAccumulator(double seconds) { _accumulator = seconds; }
  // Hooks for tools: called at the very start of every frame (before input is latched, so
  // scripted input and the built-in player feed their events here) and at its end (the trace).
  std::function<void()> onFrameStart;
  std::function<void()> onFrameEnd;
  // Called for every event on the main thread before components hear it (for tools).
  std::function<void(AppEvent)> onEvent;

 private:
  friend class Scenes;
  void DoLoad(int index);
  void DrainEvents();

  Services _services;
  std::unique_ptr<World> _world;
  UiSystem _ui;
  RenderFrame _frame;
  double _accumulator = 0;
  int _stepsLastFrame = 0;
  bool _inFrame = false;
  int _pendingLoad = -1;
  int _activeScene = -1;
  int _loadCount = 0;
  int _drawnLoad = 0;                          // the load whose scene was last drawn
  int _spriteLists = 0, _drawnSpriteList = 0;  // see Scenes::SpritesChanged
  std::atomic<bool> _quit{false};
  std::mutex _eventMutex;
  std::array<AppEvent, 32> _events{};
  size_t _eventCount = 0;
  bool _shutDown = false;
};

}  // namespace gelmo
