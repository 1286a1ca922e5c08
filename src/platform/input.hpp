// Touch and key input as the game reads it each frame. Screen coordinates are pixels with
// the origin at the bottom-left corner, x to the right and y upward.
//
// Back ends do not compute phases themselves: they feed raw finger events into a
// TouchTracker, which turns them into per-frame touches (phase and movement since the
// previous frame). A touch that lands and lifts between two frames is still seen: it is
// reported as Began in one frame and Ended in the next, so a quick tap is never lost.
//
// Keys and gamepad buttons arrive through the same tracker. A press may carry two meanings, one
// for the UI and one for the game (the gamepad's A presses the focused button in a menu and
// hops in a run): PressEither records both, the UI takes the first when it has a use for it
// (TakeKey, at the start of the frame), and otherwise the game reads the second.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math.hpp"

namespace gelmo {

enum class FingerPhase { Down, Move, Hold, Up, Cancel };

struct Touch {
  int64_t finger = 0;
  Vector2 position;
  Vector2 delta;  // movement since the previous frame, pixels
  FingerPhase phase = FingerPhase::Down;
};

enum class Key : uint8_t { W, A, S, D, Q, Escape, Back, Space, Enter, Up, Down, Left, Right, P, K, Count };

// What a press means: `ui` alone for a plain key, or `ui` for the UI and `game` for the run.
struct PressMeaning {
  Key ui = Key::Count, game = Key::Count;
  bool operator==(const PressMeaning&) const = default;
};

// The keyboard's keys and the gamepad's buttons that the game reads, as the README's controls
// table names them. The front end maps the device's codes to these and input scripts name them,
// so a script presses exactly what a player presses.
enum class BoardKey : uint8_t {
  W,
  A,
  S,
  D,
  Q,
  P,
  K,
  Space,
  Enter,
  Escape,
  Back,
  Up,
  Down,
  Left,
  Right,
  Count
};
enum class PadButton : uint8_t { A, B, X, Start, Up, Down, Left, Right, Count };
PressMeaning MeaningOf(BoardKey key);
PressMeaning MeaningOf(PadButton button);
// By name ("Space", "Enter", "Up"; "A", "Start"), exactly as written; nothing for another name.
std::optional<BoardKey> BoardKeyNamed(std::string_view name);
std::optional<PadButton> PadButtonNamed(std::string_view name);
// The names, for messages: "W, A, S, ..." in the order of the enumerations.
std::string_view BoardKeyNames();
std::string_view PadButtonNames();

class IInput {
 public:
  virtual ~IInput() = default;
  // Called by the app at the very start of each frame: latch this frame's touches and keys.
  virtual void BeginFrame() = 0;
  virtual int TouchCount() const = 0;
  virtual Touch TouchAt(int index) const = 0;
  virtual bool KeyPressed(Key key) const = 0;
  // Where tools (scripted input, the built-in player) feed raw events; null if not supported.
  virtual class TouchTracker* tracker() { return nullptr; }
};

// Hears every raw event fed into a tracker, and each latch, in the order they happen (the
// replay recorder): the same calls made again on a fresh tracker give the same frames.
class ITouchObserver {
 public:
  virtual ~ITouchObserver() = default;
  virtual void OnDown(int64_t finger, Vector2 pos) = 0;
  virtual void OnMove(int64_t finger, Vector2 pos) = 0;
  virtual void OnUp(int64_t finger, Vector2 pos) = 0;
  virtual void OnCancel(int64_t finger) = 0;
  virtual void OnKey(Key key) = 0;
  virtual void OnEither(Key ui, Key game) = 0;
  // A key or button let go (its UI meaning): it ends a hold on that key (HoldKeysUntilReleased).
  virtual void OnRelease(Key ui) = 0;
  virtual void OnReset() = 0;
  virtual void OnLatch() = 0;
};

// Accumulates finger events between frames and produces each frame's touches.
class TouchTracker {
 public:
  // What the tracker knows of one finger between frames.
  struct Finger {
    int64_t id = 0;
    Vector2 pos;           // latest known position
    Vector2 lastFramePos;  // position reported in the previous frame
    bool down = false;     // still on the screen
    bool reportedBegan = false;
    bool ended = false;  // lifted (or cancelled) and not yet reported as such
    bool canceled = false;
    bool used = false;
  };
  static constexpr int kMaxTouches = 8;
  void Down(int64_t finger, Vector2 pos);
  void Move(int64_t finger, Vector2 pos);
  void Up(int64_t finger, Vector2 pos);
  void Cancel(int64_t finger);
  void PressKey(Key key);
  // One press meaning `ui` to the UI or else `game` to the game, whichever takes it this frame.
  void PressEither(Key ui, Key game);
  // A press or a release of a key or button with its meaning (the front ends' one way in).
  void Press(const PressMeaning& m);
  void Release(const PressMeaning& m);
  // From now on the UI hears no press of a key until that key has been released once: a panel
  // that comes up during play (the run-over popup) is not pressed by a key still held, or still
  // hammered, for the game. Presses already waiting for the next frame are held back too; the
  // game still sees every press.
  void HoldKeysUntilReleased();
  // Ends that hold for every key (the panel that asked for it is gone).
  void StopHoldingKeys() { _heldBack.fill(false); }
  // Latches the events since the last call into this frame's state.
  void BeginFrame();
  // True when `key` was pressed this frame on its own or as the UI meaning of a press, which
  // is then taken: the game no longer sees that press's other meaning. A press held back by
  // HoldKeysUntilReleased is never taken.
  bool TakeKey(Key key);
  // Whether the UI may act on a press of `key` this frame (not held back).
  bool UiKeyPressed(Key key) const;

  int TouchCount() const { return _frameCount; }
  Touch TouchAt(int index) const;
  bool KeyPressed(Key key) const;
  // Whether KeyPressed holds for any key this frame.
  bool AnyKeyPressed() const;
  void Reset();

  // The fingers carried from frame to frame: a run that starts while a finger is down is
  // played again from the same fingers.
  const std::array<Finger, kMaxTouches>& fingers() const { return _fingers; }
  void RestoreFingers(const std::array<Finger, kMaxTouches>& fingers) { _fingers = fingers; }
  // Null: nobody listens. Reset keeps it.
  void SetObserver(ITouchObserver* observer) { _observer = observer; }

 private:
  Finger* FindFinger(int64_t id);
  ITouchObserver* _observer = nullptr;

  std::array<Finger, kMaxTouches> _fingers{};
  std::array<Touch, kMaxTouches> _frameTouches{};
  int _frameCount = 0;
  std::array<bool, size_t(Key::Count)> _keysPending{};
  std::array<bool, size_t(Key::Count)> _keysThisFrame{};
  // Pressed only while held back (see HoldKeysUntilReleased), and keys held back now.
  std::array<bool, size_t(Key::Count)> _heldPressPending{}, _heldPressThisFrame{};
  std::array<bool, size_t(Key::Count)> _heldBack{};
  struct KeyPair {
    Key ui = Key::Count, game = Key::Count;
    bool taken = false;
    bool heldBack = false;  // the UI may not take it
  };
  static constexpr int kMaxPairs = 8;  // presses of two meanings in one frame; more are dropped
  std::array<KeyPair, kMaxPairs> _pairsPending{}, _pairsThisFrame{};
  int _pairsPendingCount = 0, _pairsThisFrameCount = 0;
};

// The game's access point.
class Input {
 public:
  static void Install(IInput* input);
  static IInput* Get();
  static int TouchCount();
  static Touch TouchAt(int index);
  static bool KeyPressed(Key key);
  // While something covers the game (an ad's video card), the game hears no touch and no key.
  static void SetCovered(bool covered);
  static bool covered();
};

// Text typed on a keyboard, for a field that takes it (a name). Only while a field asks for it
// (SetActive) does the front end keep typed characters here, and then the keys that type them
// press nothing else (no focus moves on W, no Space presses a button). Not part of a replay: a
// run never reads it.
class TextEntry {
 public:
  static void SetActive(bool active);  // also drops what is waiting
  static bool Active();
  // From the front end: typed UTF-8 text (only ASCII is kept) and a press of Backspace.
  static void Typed(std::string_view text);
  static void Erased();
  // What was typed since the last call, in order: characters, and '\b' for each Backspace.
  static std::string Take();
};

}  // namespace gelmo
