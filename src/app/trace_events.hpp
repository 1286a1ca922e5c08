// What the player sees and hears, for the per-frame trace: the sounds started and the music
// player's clip, the vibrations, the texts of the visible labels that changed, the panels shown
// (pause screen, run-over popup), the squirrel's direction arrows and the life marks shown, the
// boss's `isDefence` and `isActivated`, and the spawns and refusals of `CreateEnemy`.
//
// Events (sounds, vibrations, spawns) are heard through the audio and device services, which the
// trace wraps before the app is built (`Tap`), and through the world controller's spawn watcher;
// they are written with the frame they happened in and then forgotten. Everything else is read
// from the scene when the line is written. Names and numbers only, in fixed orders (sounds and
// spawns as they happened, labels and panels in object creation order), so the same seed and
// input give the same text in every build. Nothing here runs unless a trace is written.
//
//   ,"sounds":["gelmoJump"],"music":"gameLoop","vibrations":[0.6],
//    "labels":{"ScoreUI":"120"},"panels":["Popup"],"arrows":["LeftUpArrow"],
//    "lives":["Life0","Life1"],"bossFlags":{"isDefence":false,"isActivated":null},
//    "spawns":[{"type":3,"side":-1}],"refused":[{"type":1,"side":1}]
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gelmo {

class World;
struct Services;

class TraceEvents {
 public:
  TraceEvents();
  ~TraceEvents();
  TraceEvents(const TraceEvents&) = delete;
  TraceEvents& operator=(const TraceEvents&) = delete;

  // `services` with its audio and device wrapped so that this hears what they are asked to
  // do; starts listening to the world controller's spawns. The wrapped services must outlive
  // the app built on the result.
  Services Tap(const Services& services);

  // Appends this frame's fields (each preceded by a comma) and forgets the frame's events.
  void Append(World& world, std::string& out);

 private:
  struct Spawn {
    int type, side;
    bool placed;
  };
  struct Label {
    uint64_t serial;
    std::string text;
    bool visible;
    bool seen;  // this frame
  };
  class Audio;
  class Device;
  static void OnSpawn(int enemyType, int side, bool placed);
  void AppendLabels(World& world, std::string& out);

  std::unique_ptr<Audio> _audio;
  std::unique_ptr<Device> _device;
  std::vector<uint32_t> _sounds;  // clip ids started this frame
  std::vector<float> _vibrations;
  std::vector<Spawn> _spawns;
  std::vector<Label> _labels;  // by serial
  static TraceEvents* s_listening;
};

}  // namespace gelmo
