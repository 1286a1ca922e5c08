// Timed input read from a file, for reproducing a run exactly. One command a line:
//
//   <seconds> key NAME [down|up]     (a key of the controls table: W, A, S, D, Q, P, K, Space,
//                                     Enter, Escape, Back, Up, Down, Left, Right, F11)
//   <seconds> pad NAME [down|up]     (a gamepad button: A, B, X, Start, Up, Down, Left, Right)
//   <seconds> tap
//   <seconds> swipe left|right|up|down
//   <seconds> touch down X Y        (game-screen pixels, origin bottom-left)
//   <seconds> touch move DX DY
//   <seconds> touch up
//   <seconds> click NAME            (a UI button, by the name of its object)
//   <seconds> ad finish             (the video on screen plays to its end and closes)
//   <seconds> ad close              (the video on screen is closed where it is)
//
// A key or button without down or up is pressed and released a frame later; down holds it until
// its up. Blank lines and lines starting with '#' are skipped. Seconds are real time since the start
// and must not decrease. The script feeds the same raw events a person's finger would make,
// so everything it does goes through the game's ordinary input path.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.hpp"
#include "platform/math.hpp"

namespace gelmo {

class World;

class InputScript {
 public:
  enum class Op { Key, Tap, Swipe, TouchDown, TouchMove, TouchUp, Click, AdFinish, AdClose, Fullscreen };
  enum class Stroke { Press, Down, Up };  // a press and release, or one half of it
  struct Command {
    double time = 0;
    Op op = Op::Tap;
    PressMeaning meaning;  // what the key or button means
    Stroke stroke = Stroke::Press;
    Vector2 vector;    // swipe direction, touch position or movement
    std::string name;  // click target
    int line = 0;
  };

  // The largest script read (a few hours of dense play).
  static constexpr size_t kMaxBytes = 16u << 20;

  // Nothing on success; otherwise one message "<file>:<line>: <what is wrong>".
  static std::optional<std::string> Parse(std::string_view text, const std::string& label, InputScript& out);
  static std::optional<std::string> Load(const std::string& path, InputScript& out);

  // Feeds every command due by `now` (seconds of real time) into the tracker. Gestures that
  // span frames (a tap lifts, a swipe moves and lifts) continue on the next calls.
  void Feed(double now, TouchTracker& tracker, World& world, int screenWidth, int screenHeight);
  bool finished() const { return _next >= _commands.size() && _pending.empty(); }
  // What F11 does (the front end's fullscreen switch); without it the line does nothing.
  std::function<void()> onFullscreen;
  const std::vector<Command>& commands() const { return _commands; }

 private:
  struct Pending {
    uint64_t frame;  // the Feed call that takes this step
    enum Kind { Move, Up, KeyUp } kind;
    Vector2 position;
    PressMeaning meaning{};
  };
  uint64_t _frame = 0;
  std::vector<Command> _commands;
  size_t _next = 0;
  std::vector<Pending> _pending;
  Vector2 _finger;  // where the scripted finger is
  bool _down = false;
};

}  // namespace gelmo
