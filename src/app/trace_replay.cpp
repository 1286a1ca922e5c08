/*
 * Prints the shared replay state as the "replay" and "ghost" entries, each null-filled when
 * inactive, with a closing comma for the next entry.
 */
#include "app/trace_replay.hpp"

#include <charconv>

namespace gelmo {

namespace {
void Number(std::string& out, float v) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(buffer, ec == std::errc() ? end : buffer);
}
}  // namespace

ReplayTraceState& ReplayTraceState::Get() {
  // Created on the first call and shared by everyone, so writers and the trace see the same
  // values.
  static ReplayTraceState state;
  return state;
}

void AppendReplayTrace(std::string& out) {
  const ReplayTraceState& s = ReplayTraceState::Get();
  out += "\"replay\":{\"playing\":";
  out += s.playing ? "true" : "false";
  out += ",\"frame\":";
  // The frame number is written only during playback, so a leftover value never shows.
  if (s.playing) {
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, s.frame);
    out.append(buffer, ec == std::errc() ? end : buffer);
  } else {
    out += "null";
  }
  out += "},\"ghost\":";
  if (s.ghost) {
    out += "{\"x\":";
    Number(out, s.ghostX);
    out += ",\"y\":";
    Number(out, s.ghostY);
    out += '}';
  } else {
    out += "null";
  }
  out += ',';
}

}  // namespace gelmo
