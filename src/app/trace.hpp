// The per-frame trace (--trace FILE): one JSON object a line, written at the end of every frame,
// for reproducing a run and comparing two builds. The same seed and input must give the same
// file byte for byte, so the format is fixed here and depends on nothing but the game state:
// keys always in the same order, numbers through std::to_chars (the shortest text that reads
// back to the same float or double, no locale), `null` for whatever is not in the scene (no
// player in the menu, no boss), and the live objects counted by tag in the tags' byte order.
//
//   {"frame":1,"realtime":0.016666668,"timeScale":1,"pause":null,"camera":5,"player":null,
//    "score":null,"needScore":null,"money":0,"best":0,"GameState":null,"boss":null,
//    "tutorial":{..},"ads":{"loaded":false,"showing":false,"rewards":[]},
//    "replay":{"playing":false,"frame":null},"ghost":null,"tags":{"Camera":1,"":40}}
//
// With a player: "player":{"x":..,"y":..,"offsetY":..,"_isRight":..,"_isUp":..,"_block":..,
// "AdditionPower":..,"attackPower":..,"_inShoot":..,"_isGod":..,"cooldown":..}; with a boss:
// "boss":{"name":"BossOwl#812","HP":10}. "replay" and "ghost": app/trace_replay.hpp. After
// "tags" come what the player saw and heard in the frame ("sounds", "music", "vibrations",
// "labels", "panels", "arrows", "lives", "bossFlags", "spawns", "refused"; app/trace_events.hpp).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/trace_events.hpp"

namespace gelmo {

class World;
namespace Files {
class OutputFile;
}

class TraceWriter {
 public:
  TraceWriter();
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  // False with a one-line message when the file cannot be created.
  bool Open(const std::string& path, std::string* error);
  // Appends this frame's line. A failed write is remembered and reported by Close.
  void Write(World& world);
  // False with a message if anything could not be written; then no trace file is left (the
  // file appears at its path only once written completely).
  bool Close(std::string* error = nullptr);
  bool isOpen() const { return _file != nullptr; }

  // The line for the current frame, without the newline, into `out` (cleared first).
  void Format(World& world, std::string& out);
  // What the trace hears besides the scene: the app whose frames are traced is built on
  // `events().Tap(services)` (see app/trace_events.hpp).
  TraceEvents& events() { return _events; }

 private:
  std::unique_ptr<Files::OutputFile> _file;
  std::string _path;
  std::string _buffer;  // lines not yet written, sent in large pieces
  std::string _line;
  std::vector<std::pair<std::string, int>> _tags;  // kept between frames: no allocation once warm
  TraceEvents _events;
};

}  // namespace gelmo
