// A stereo mix bus for seamless loops. Every layer is placed at a position modulo the loop
// length, so a note that rings past the end carries on at the start, and its echo repeats wrap
// the same way: the last sample flows into the first as any two neighbours do.
//
// Loops repeat the same notes many times (drums, bass figures, the repeated half of a tune), so
// rendered layers are cached by their parameters and mixed again instead of synthesized again.
#pragma once

#include <vector>

#include "sound/sound_synth.hpp"

namespace gelmo::sound {

class LoopMix {
 public:
  LoopMix(double bpm, int beats);

  double SamplesPerBeat() const { return _spb; }
  double BeatSeconds() const { return _spb / kRate; }
  int Length() const { return int(_left.size()); }

  // Echo for layers added with a send: `taps` repeats, `delayBeats` apart, each `feedback` softer,
  // bouncing between the left and the right. Set it before adding those layers.
  void SetEcho(double delayBeats, float feedback, int taps);

  // pan -1 (left) .. 1 (right); send = level of the layer's echo.
  void Add(const Tone& t, double beat, float pan = 0, float send = 0);
  void Add(const NoiseBurst& n, double beat, float pan = 0, float send = 0);
  // Places a layer at a time in seconds rather than in beats.
  void AddAt(const Tone& t, double seconds, float pan = 0, float send = 0);
  void AddAt(const NoiseBurst& n, double seconds, float pan = 0, float send = 0);

  // Filters both channels through a one-pole low-pass; the filter runs over the loop twice so its
  // state at the seam is the state it would have after the previous pass.
  void Lowpass(float hz);

  ClipData Finish(const char* name, float peak);

  std::vector<float>& Left() { return _left; }
  std::vector<float>& Right() { return _right; }

 private:
  const std::vector<float>& Render(const Tone& t);
  const std::vector<float>& Render(const NoiseBurst& n);
  void Mix(const std::vector<float>& src, size_t offset, float gl, float gr);
  void Place(const std::vector<float>& src, int offset, float pan, float send);

  double _spb;
  std::vector<float> _left, _right;
  int _echoDelay = 0, _echoTaps = 0;
  float _echoFeedback = 0;
  std::vector<std::pair<Tone, std::vector<float>>> _tones;
  std::vector<std::pair<NoiseBurst, std::vector<float>>> _noises;
};

}  // namespace gelmo::sound
