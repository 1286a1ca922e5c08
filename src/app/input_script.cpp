/*
 * Parses a timed script into a list of commands, then plays that list into the touch tracker as
 * real time passes. Parsing does all the checking of words and numbers, so Feed can act on each
 * command without reporting errors. Feed is meant to be called once per frame, because it counts
 * its own calls to space out the steps of a gesture: a command that needs a later lift or move
 * puts it in the pending list with the call number that should take it. Full-screen switches go to
 * a callback, and clicks look up their target in the world at the moment they are due.
 */
#include "app/input_script.hpp"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/files.hpp"
#include "platform/quote.hpp"
#include "platform/stand_in_ad_network.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

namespace gelmo {

namespace {
constexpr int64_t kScriptFinger = 7001;  // a finger id no real device uses
constexpr float kSwipePixels = 60;

// Takes whatever strtod takes, so "1e1" means 10. The end pointer must reach the end of the word,
// which refuses "10s".
bool ParseNumber(const std::string& word, double& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  out = std::strtod(word.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);  // no trailing junk, not NaN, not infinite
}
}  // namespace

std::optional<std::string> InputScript::Parse(std::string_view text, const std::string& label,
                                              InputScript& out) {
  // This also clears the onFullscreen callback, so set it after Parse or Load. When a later line
  // is wrong, `out` keeps the commands read before it.
  out = InputScript();
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  double last = 0;
  while (std::getline(in, line)) {
    ++number;
    // Files with CRLF line ends: splitting into words would drop the '\r' anyway, but the messages
    // quote the whole line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty() || w[0][0] == '#') continue;
    auto fail = [&](const std::string& what) {
      // The line is input: quoted escaped and cut short, so it cannot reach the terminal raw.
      return EscapeBytes(label) + ":" + std::to_string(number) + ": " + what + " (got " + QuoteBytes(line) +
             ")";
    };
    Command c;
    c.line = number;
    if (!ParseNumber(w[0], c.time) || c.time < 0) return fail("expected a time in seconds first");
    // Equal times are allowed; such commands run in file order within one Feed call.
    if (c.time < last) return fail("times must not go back");
    last = c.time;
    if (w.size() < 2) return fail("expected a command after the time");
    const std::string& cmd = w[1];
    // A known command with the wrong number of words can match no branch and end as "unknown
    // command", as "1 tap # note" does: '#' starts a comment only as the first character of the
    // first word.
    auto arity = [&](size_t n) { return w.size() == n; };
    if ((cmd == "key" || cmd == "pad") && (arity(3) || arity(4))) {
      const bool pad = cmd == "pad";
      if (arity(4)) {
        if (w[3] == "down") c.stroke = Stroke::Down;
        else if (w[3] == "up") c.stroke = Stroke::Up;
        else return fail("after the " + std::string(pad ? "button" : "key") + " comes down, up or nothing");
      }
      c.op = Op::Key;
      if (pad) {
        auto b = PadButtonNamed(w[2]);
        if (!b) return fail("a gamepad button is one of " + std::string(PadButtonNames()));
        c.meaning = MeaningOf(*b);
      } else if (w[2] == "F11") {
        c.op = Op::Fullscreen;
        // "F11 down" and plain "F11" therefore act alike, once, and "F11 up" leaves no command
        // behind, though its time still counts for the order check.
        if (c.stroke == Stroke::Up) continue;  // the switch acts on the press
      } else {
        auto k = BoardKeyNamed(w[2]);
        if (!k) return fail("a key is one of " + std::string(BoardKeyNames()) + ", F11");
        c.meaning = MeaningOf(*k);
      }
    } else if (cmd == "tap" && arity(2)) {
      c.op = Op::Tap;
    } else if (cmd == "swipe" && arity(3)) {
      c.op = Op::Swipe;
      if (w[2] == "left") c.vector = {-1, 0};
      else if (w[2] == "right") c.vector = {1, 0};
      else if (w[2] == "up") c.vector = {0, 1};
      else if (w[2] == "down") c.vector = {0, -1};
      else return fail("a swipe goes left, right, up or down");
    } else if (cmd == "touch" && w.size() >= 3) {
      double x = 0, y = 0;
      if (w[2] == "down" && arity(5) && ParseNumber(w[3], x) && ParseNumber(w[4], y)) c.op = Op::TouchDown;
      else if (w[2] == "move" && arity(5) && ParseNumber(w[3], x) && ParseNumber(w[4], y))
        c.op = Op::TouchMove;
      else if (w[2] == "up" && arity(3)) c.op = Op::TouchUp;
      else return fail("expected touch down X Y, touch move DX DY or touch up");
      // For "touch up" both numbers are still 0, and Feed lifts the finger where it last was
      // instead.
      c.vector = {float(x), float(y)};
    } else if (cmd == "click" && arity(3)) {
      c.op = Op::Click;
      c.name = w[2];
    } else if (cmd == "ad" && arity(3) && (w[2] == "finish" || w[2] == "close")) {
      c.op = w[2] == "finish" ? Op::AdFinish : Op::AdClose;
    } else if (cmd == "ad") {
      return fail("expected ad finish or ad close");
    } else {
      return fail("unknown command; expected key, pad, tap, swipe, touch, click or ad");
    }
    out._commands.push_back(std::move(c));
  }
  return std::nullopt;
}

std::optional<std::string> InputScript::Load(const std::string& path, InputScript& out) {
  std::string text;
  std::string error;
  if (!Files::ReadRegular(path, kMaxBytes, &text, &error)) return "cannot read the input script: " + error;
  return Parse(text, path, out);
}

void InputScript::Feed(double now, TouchTracker& tracker, World& world, int sw, int sh) {
  // Counts calls, not time. A step queued below for _frame + 1 is taken by the next call, however
  // long the frame lasts.
  ++_frame;
  // Steps of gestures begun in earlier frames, one frame apart.
  size_t keep = 0;
  // Runs before new commands, so a tap's lift reaches the tracker ahead of a press that is due in
  // the same call. Steps not yet due are packed to the front in their old order. A swipe begun in
  // call 10 moves in call 11, while its lift stays in the list for call 12.
  for (size_t i = 0; i < _pending.size(); ++i) {
    const Pending& p = _pending[i];
    if (p.frame > _frame) {
      _pending[keep++] = p;
      continue;
    }
    if (p.kind == Pending::KeyUp) {
      tracker.Release(p.meaning);
    } else if (p.kind == Pending::Move) {
      _finger = p.position;
      tracker.Move(kScriptFinger, _finger);
    } else {
      tracker.Up(kScriptFinger, p.position);
      _down = false;
    }
  }
  _pending.resize(keep);
  // Worked out afresh in each call, so it follows a resized window: 540 by 960 gives (270, 384),
  // and a swipe to the right ends at (330, 384).
  Vector2 centre{float(sw) * 0.5f, float(sh) * 0.4f};
  // The small allowance covers rounding in a summed clock: ten steps of 0.1 give slightly less
  // than 1.0, yet a command at 1.0 is still due. After a slow frame the loop catches up on
  // everything that is due at once.
  while (_next < _commands.size() && _commands[_next].time <= now + 1e-9) {
    const Command& c = _commands[_next++];
    switch (c.op) {
      case Op::Key:
        if (c.stroke == Stroke::Up) {
          tracker.Release(c.meaning);
          break;
        }
        tracker.Press(c.meaning);
        // Only the plain form queues its own release; "down" holds until the script says "up".
        if (c.stroke == Stroke::Press) _pending.push_back({_frame + 1, Pending::KeyUp, {}, c.meaning});
        break;
      case Op::Fullscreen:
        if (onFullscreen) onFullscreen();
        break;
      case Op::Tap:
        tracker.Down(kScriptFinger, centre);
        _pending.push_back({_frame + 1, Pending::Up, centre});
        break;
      case Op::Swipe:
        tracker.Down(kScriptFinger, centre);
        _pending.push_back({_frame + 1, Pending::Move, centre + c.vector * kSwipePixels});
        _pending.push_back({_frame + 2, Pending::Up, centre + c.vector * kSwipePixels});
        break;
      case Op::TouchDown:
        _finger = c.vector;
        _down = true;
        tracker.Down(kScriptFinger, _finger);
        break;
      case Op::TouchMove:
        // Moves add up from the last position: down at (100, 200) and two moves of (10, 0) put the
        // finger at (120, 200), where "touch up" lifts it.
        _finger = _finger + c.vector;
        tracker.Move(kScriptFinger, _finger);
        break;
      case Op::TouchUp:
        tracker.Up(kScriptFinger, _finger);
        _down = false;
        break;
      case Op::Click: {
        SceneObject* o = world.FindNamed(c.name);
        UiRect* r = o ? o->Find<UiRect>() : nullptr;
        if (!r) break;  // nothing by that name on screen now: the click falls on nothing
        ScreenRect rect = r->ComputeScreenRect(sw, sh);
        // The middle of the button as laid out now. The lift reuses this point, even if the button
        // has moved by the next frame.
        Vector2 p{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
        tracker.Down(kScriptFinger, p);
        _pending.push_back({_frame + 1, Pending::Up, p});
        break;
      }
      case Op::AdFinish:
      case Op::AdClose:
        // Only the stand-in network has a card to act on; with no video up the line does nothing.
        if (auto* ads = InstalledNetworkOf<StandInAdNetwork>()) {
          if (c.op == Op::AdFinish) ads->WatchToEnd();
          else ads->CloseCard();
        }
        break;
    }
  }
}

}  // namespace gelmo
