/*
 * Gathers what the player saw and heard and prints it as fields of a trace line. Tap puts wrappers
 * around the audio and device services and registers a spawn callback; these fill lists while the
 * frame runs, and Append prints the lists and empties them. Music, panels, arrows, lives and boss
 * flags are read from live objects at the moment of printing. Labels alone are remembered from one
 * Append to the next, so that only new texts are printed.
 */
#include "app/trace_events.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/trace_json.hpp"
#include "audio/audio_controller.hpp"
#include "bosses/boss.hpp"
#include "bosses/boss_pigeon.hpp"
#include "bosses/ui_arrow_controller.hpp"
#include "hazards/debug_ui.hpp"
#include "platform/app.hpp"
#include "platform/clip_bank.hpp"
#include "platform/services.hpp"
#include "platform/sound_player.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "run/game_controller.hpp"
#include "scenes/scenes_panel.hpp"

namespace gelmo {

namespace {

// The comma comes first, so a field can only follow something already written in the same object;
// the caller then appends the value.
void Field(std::string& out, const char* key) {
  out += ",\"";
  out += key;
  out += "\":";
}

using trace_json::Float;
using trace_json::String;

// The object being shown is not enough: its animator must also be in the "Shown" state. A panel in
// any other state, or without an animator, counts as hidden.
bool PanelShown(const SceneObject& panel) {
  const Animator* animator = panel.Find<Animator>();
  return animator && panel.shown() && animator->StateName() == "Shown";
}

// Writes null both for kNoClip and for an id the clip bank has no data for.
void ClipName(std::string& out, ClipId clip) {
  const ClipData* c = clip == kNoClip ? nullptr : ClipBank::Get(clip);
  if (c) String(out, c->name);
  else out += "null";
}

// Appends the names of the shown objects among `objects`, as a list.
template <class Range>
void ShownNames(std::string& out, const Range& objects) {
  out += '[';
  bool first = true;
  for (const SceneObject* o : objects) {
    // Null entries are allowed, since the arrows arrive as a fixed array of four pointers.
    if (!o || !o->shown() || o->destroyed()) continue;
    if (!first) out += ',';
    first = false;
    String(out, o->name());
  }
  out += ']';
}

}  // namespace

// Hears which clips the sound players start; everything is passed on unchanged.
class TraceEvents::Audio final : public IAudioOut {
 public:
  // `inner` may be null: clips are still recorded for the trace, while CreateChannel answers -1
  // and IsPlaying false.
  Audio(IAudioOut* inner, TraceEvents& events) : _inner(inner), _events(events) {}
  int CreateChannel() override { return _inner ? _inner->CreateChannel() : -1; }
  void DestroyChannel(int channel) override {
    if (_inner) _inner->DestroyChannel(channel);
  }
  void Play(int channel, ClipId clip, bool loop) override {
    _events._sounds.push_back(clip);
    if (_inner) _inner->Play(channel, clip, loop);
  }
  void PlayOnce(int channel, ClipId clip, float volumeScale) override {
    _events._sounds.push_back(clip);
    if (_inner) _inner->PlayOnce(channel, clip, volumeScale);
  }
  void Stop(int channel) override {
    if (_inner) _inner->Stop(channel);
  }
  bool IsPlaying(int channel) const override { return _inner && _inner->IsPlaying(channel); }
  void SetVolume(int channel, float volume, bool mute) override {
    if (_inner) _inner->SetVolume(channel, volume, mute);
  }

 private:
  IAudioOut* _inner;
  TraceEvents& _events;
};

// Hears the vibrations; everything is passed on unchanged.
class TraceEvents::Device final : public IDevice {
 public:
  Device(IDevice* inner, TraceEvents& events) : _inner(inner), _events(events) {}
  void Vibrate(float strength) override {
    _events._vibrations.push_back(strength);
    if (_inner) _inner->Vibrate(strength);
  }
  void SetKeepScreenOn(bool on) override {
    if (_inner) _inner->SetKeepScreenOn(on);
  }
  bool OpenWebAddress(std::string_view url) override { return _inner && _inner->OpenWebAddress(url); }

 private:
  IDevice* _inner;
  TraceEvents& _events;
};

// The spawn watcher is a plain function without an object, so this pointer tells OnSpawn which
// instance to record into. The latest Tap wins.
TraceEvents* TraceEvents::s_listening = nullptr;

TraceEvents::TraceEvents() = default;

TraceEvents::~TraceEvents() {
  // Only the current listener unhooks the watcher; destroying an instance that a later Tap has
  // replaced must not silence the new one.
  if (s_listening == this) {
    s_listening = nullptr;
    GameController::spawnWatcher = nullptr;
  }
}

Services TraceEvents::Tap(const Services& services) {
  // The wrappers keep the raw service pointers and a reference to this object, so both must live
  // as long as the returned services are used.
  _audio = std::make_unique<Audio>(services.audio, *this);
  _device = std::make_unique<Device>(services.device, *this);
  s_listening = this;
  GameController::spawnWatcher = &TraceEvents::OnSpawn;
  Services s = services;
  s.audio = _audio.get();
  s.device = _device.get();
  return s;
}

void TraceEvents::OnSpawn(int enemyType, int side, bool placed) {
  if (s_listening) s_listening->_spawns.push_back({enemyType, side, placed});
}

void TraceEvents::Append(World& world, std::string& out) {
  Field(out, "sounds");
  out += '[';
  // Clips come out in the order they were started, and one started twice in the frame is listed
  // twice.
  for (size_t i = 0; i < _sounds.size(); ++i) {
    if (i) out += ',';
    ClipName(out, _sounds[i]);
  }
  out += ']';
  _sounds.clear();

  Field(out, "music");
  AudioController* audio = AudioController::Instance();
  SoundPlayer* music = audio ? audio->musicPlayer : nullptr;
  // A music player that is not playing gives null, whatever clip it holds.
  if (music && music->isPlaying()) ClipName(out, music->clip);
  else out += "null";

  Field(out, "vibrations");
  out += '[';
  for (size_t i = 0; i < _vibrations.size(); ++i) {
    if (i) out += ',';
    Float(out, _vibrations[i]);
  }
  out += ']';
  _vibrations.clear();

  AppendLabels(world, out);

  Field(out, "panels");
  out += '[';
  bool first = true;
  world.ForEachObject([&](const SceneObject& o) {
    if (!o.Find<PanelVisibility>() || !PanelShown(o)) return;
    if (!first) out += ',';
    first = false;
    String(out, o.name());
  });
  out += ']';

  Field(out, "arrows");
  if (UiArrowController* arrows = UiArrowController::instance.get()) {
    const SceneObject* all[] = {arrows->leftUpArrow.get(), arrows->rightUpArrow.get(),
                                arrows->leftDownArrow.get(), arrows->rightDownArrow.get()};
    ShownNames(out, all);
  } else {
    out += "null";
  }

  Field(out, "lives");
  if (DebugUI* lives = world.FindComponent<DebugUI>()) ShownNames(out, lives->HPs);
  else out += "null";

  Field(out, "bossFlags");
  Boss* boss = nullptr;
  // An object tagged "Boss" without a Boss component leaves the pointer null, and the whole field
  // is then null.
  if (SceneObject* o = world.FindTagged("Boss")) boss = o->Find<Boss>();
  if (boss) {
    out += "{\"isDefence\":";
    out += boss->isDefence ? "true" : "false";
    out += ",\"isActivated\":";
    // Only the pigeon has this flag, so other bosses get null rather than false.
    if (const auto* pigeon = dynamic_cast<const BossPigeon*>(boss))
      out += pigeon->isActivated ? "true" : "false";
    else out += "null";
    out += '}';
  } else {
    out += "null";
  }

  // Two passes split one list by outcome: {3, -1, true} and {1, 1, false} give
  // "spawns":[{"type":3,"side":-1}] and "refused":[{"type":1,"side":1}].
  for (bool placed : {true, false}) {
    Field(out, placed ? "spawns" : "refused");
    out += '[';
    first = true;
    for (const Spawn& s : _spawns) {
      if (s.placed != placed) continue;
      if (!first) out += ',';
      first = false;
      out += "{\"type\":";
      out += std::to_string(s.type);
      out += ",\"side\":";
      out += std::to_string(s.side);
      out += '}';
    }
    out += ']';
  }
  // Cleared only after both passes, because the second still needs the refused entries.
  _spawns.clear();
}

// The labels on screen whose text is new this frame: shown, not empty, and not on a panel that
// is hidden (a hidden panel's labels wait below the screen).
void TraceEvents::AppendLabels(World& world, std::string& out) {
  Field(out, "labels");
  out += '{';
  // Every entry is unmarked first and marked again when its object is visited; those left unmarked
  // are dropped at the end.
  for (Label& l : _labels) l.seen = false;
  bool first = true;
  world.ForEachObject([&](const SceneObject& o) {
    const UiText* text = o.Find<UiText>();
    if (!text) return;
    bool visible = o.shown() && !text->text().empty();
    // Climbs from the label itself to the root, and the first hidden panel on the way ends the
    // search, so one hidden ancestor is enough to hide the label.
    for (const SceneObject* up = &o; visible && up; up = up->parent())
      if (up->Find<PanelVisibility>()) visible = PanelShown(*up);
    // The list stays sorted by serial, so the search is binary and a new label is inserted at its
    // place. It starts as not visible, which makes its first visible frame count as a change.
    auto at = std::lower_bound(_labels.begin(), _labels.end(), o.serial(),
                               [](const Label& l, uint64_t serial) { return l.serial < serial; });
    if (at == _labels.end() || at->serial != o.serial())
      at = _labels.insert(at, Label{o.serial(), {}, false, false});
    at->seen = true;
    // Must be worked out before the stored state is overwritten. A label reading "120" in two
    // visible frames is written once; if it is hidden and then shown again, "120" is written
    // again.
    const bool changed = visible && (!at->visible || at->text != text->text());
    at->visible = visible;
    if (!visible) return;
    at->text = text->text();
    if (!changed) return;
    if (!first) out += ',';
    first = false;
    String(out, o.name());
    out += ':';
    String(out, text->text());
  });
  out += '}';
  // Forgets labels whose objects were not visited this time. remove_if keeps the rest in order,
  // which the binary search relies on.
  _labels.erase(std::remove_if(_labels.begin(), _labels.end(), [](const Label& l) { return !l.seen; }),
                _labels.end());
}

}  // namespace gelmo
