// The three music loops: a music-box lullaby for the menu, a bouncy major-key tune for the run and
// a driving minor-key tune for boss fights. Each is a few bars written out as note lists and
// played by a handful of soft instruments (FM bell, pluck, lead, bass, pad, light drums) into a
// LoopMix, which wraps every tail around the seam so the loops repeat without a click.
//
// Tempos and lengths are picked so each loop lasts 10-15 s: long enough not to nag, short enough to
// synthesize in a few milliseconds.
#include <array>
#include <cmath>

#include "sound/sound_loop_mix.hpp"
#include "sound/sound_recipes.hpp"

namespace gelmo::sound {
namespace {

// Pitch is a MIDI note number. The tunes pass `beat` to the mix unchanged but multiply `len` by
// the seconds per beat, since the instruments take seconds.
struct Note {
  double beat, len;  // in beats
  int midi;
};

float Hz(int midi) {
  return float(MidiHz(midi));
}

// --- instruments (lengths in seconds; every tone includes its own release tail) ---------------

Tone Bell(int midi, double sec, float vel) {
  // With sustain 0 the decay runs from the first sample, so `sec` mainly sets when the release
  // begins, here sec + 0.45 s. The modulator runs at four times the note's pitch (1760 Hz for a
  // 440 Hz note), and its index fades with a 0.10 s time constant, so a bright strike settles into
  // a nearly pure sine.
  return Tone{.length = float(sec) + 0.9f,
              .f0 = Hz(midi),
              .gain = 0.30f * vel,
              .shape = {.attack = 0.002f, .decay = 0.40f, .sustain = 0, .release = 0.45f},
              .fmRatio = 4.0f,
              .fmIndex = 1.1f,
              .fmDecay = 0.10f};
}

// Shorter relative of the bell: the modulator sits at the note's own pitch and its index dies
// within a few hundredths of a second, leaving only a brief bright edge. The release begins at sec
// + 0.10 s.
Tone Pluck(int midi, double sec, float vel) {
  return Tone{.length = float(sec) + 0.22f,
              .f0 = Hz(midi),
              .gain = 0.22f * vel,
              .shape = {.attack = 0.003f, .decay = 0.16f, .sustain = 0, .release = 0.12f},
              .fmRatio = 1.0f,
              .fmIndex = 1.3f,
              .fmDecay = 0.05f};
}

// `fmDecay` stays 0, which holds the modulation index for the whole note, so `bite` is a constant
// brightness rather than an attack. The release is 0.02 s longer than the added tail, so the fade
// starts slightly before `sec` is up.
Tone Lead(int midi, double sec, float vel, float bite = 0.7f) {
  return Tone{.length = float(sec) + 0.10f,
              .f0 = Hz(midi),
              .gain = 0.20f * vel,
              .shape = {.attack = 0.012f, .decay = 0.25f, .sustain = 0.55f, .release = 0.12f},
              .fmRatio = 1.0f,
              .fmIndex = bite,
              .vibHz = 5.5f,
              .vibDepth = 0.004f};
}

// Gets its colour from fixed harmonics instead of FM, so the tone is read from a prebuilt waveform
// and its timbre does not change over the note.
Tone Bass(int midi, double sec, float vel) {
  return Tone{.length = float(sec) + 0.05f,
              .f0 = Hz(midi),
              .gain = 0.45f * vel,
              .shape = {.attack = 0.004f, .decay = 0.20f, .sustain = 0.45f, .release = 0.06f},
              .h2 = 0.30f,
              .h3 = 0.06f};
}

// Chord pad: one soft voice per chord tone, alternately panned; a faint vibrato at a different
// rate per voice keeps the chord from sounding static.
void Pad(LoopMix& mix, double beat, double beats, const std::array<int, 3>& chord, float vel) {
  // Only the tone length needs seconds; the position goes to the mix in beats.
  const double sec = beats * mix.BeatSeconds();
  for (size_t i = 0; i < chord.size(); ++i) {
    // Decay 0 makes the envelope ignore `sustain` and hold full level between the ramps. The fade
    // begins 0.2 s before the chord's time is up and runs 0.7 s past it, so consecutive chords
    // cross over: four beats at 96 bpm are 2.5 s, the fade starts at 2.3 s and the next chord
    // enters at 2.5 s.
    Tone t{.length = float(sec) + 0.7f,
           .f0 = Hz(chord[i]),
           .gain = 0.08f * vel,
           .shape = {.attack = 0.35f, .decay = 0, .sustain = 0, .release = 0.9f},
           .h2 = 0.12f,
           .h3 = 0.05f};
    mix.Add(t, beat, i == 1 ? 0.0f : i == 0 ? -0.5f : 0.5f, 0.1f);
  }
}

// The pitch falls from 150 to 48 Hz in the first 0.07 s and then stays at 48 Hz while the level
// dies away.
Tone Kick(float vel) {
  return Tone{.length = 0.26f,
              .f0 = 150,
              .f1 = 48,
              .glide = 0.07f,
              .gain = 0.75f * vel,
              .shape = {.attack = 0.001f, .decay = 0.09f, .sustain = 0, .release = 0.08f}};
}

// Two layers on the same beat: band-passed noise for the rattle and a short low tone for the body.
void Snare(LoopMix& mix, double beat, float vel) {
  mix.Add(NoiseBurst{.length = 0.16f,
                     .gain = 0.40f * vel,
                     .shape = {.attack = 0.001f, .decay = 0.05f, .sustain = 0, .release = 0.06f},
                     .mode = NoiseMode::Band,
                     .f0 = 1700,
                     .q = 0.9f,
                     .seed = 77},
          beat, 0.1f, 0.15f);
  // `glide` is left at 0, so the drop from 200 to 160 Hz spans the whole 0.10 s. There is no send
  // here, so the echo repeats only the noise.
  mix.Add(Tone{.length = 0.10f,
               .f0 = 200,
               .f1 = 160,
               .gain = 0.22f * vel,
               .shape = {.attack = 0.001f, .decay = 0.04f, .sustain = 0, .release = 0.04f}},
          beat, 0.1f);
}

// The seed fixes the noise sequence, so hits with equal `vel` and `seed` are identical and can
// share one cached render.
NoiseBurst Hat(float vel, uint32_t seed) {
  return NoiseBurst{.length = 0.05f,
                    .gain = 0.16f * vel,
                    .shape = {.attack = 0.001f, .decay = 0.014f, .sustain = 0, .release = 0.02f},
                    .mode = NoiseMode::High,
                    .f0 = 7000,
                    .q = 0.7f,
                    .seed = seed};
}

// The decay already runs during the 0.02 s attack, so the envelope tops out at about half of
// `gain` (exp(-0.02 / 0.03) is 0.51). Shortening the attack makes it louder as well as sharper.
NoiseBurst Shaker(float vel) {
  return NoiseBurst{.length = 0.09f,
                    .gain = 0.14f * vel,
                    .shape = {.attack = 0.02f, .decay = 0.03f, .sustain = 0, .release = 0.04f},
                    .mode = NoiseMode::Band,
                    .f0 = 6000,
                    .q = 1.2f,
                    .seed = 5};
}

// --- the tunes -----------------------------------------------------------------------------

ClipData MainMenuTheme() {
  LoopMix mix(96, 16);  // four bars, 10 s
  // The echo must be set before the first layer with a send. Repeats 0.75 beat apart (0.47 s here)
  // fall between the half-beat steps.
  mix.SetEcho(0.75, 0.38f, 3);
  const double b = mix.BeatSeconds();
  // One row per bar, in the same order as `roots`; change both together. The voicings are chosen
  // for small moves: from the first chord to the second only the middle voice shifts, 60 to 62.
  const std::array<std::array<int, 3>, 4> chords = {{{57, 60, 65}, {57, 62, 65}, {58, 62, 65}, {55, 60, 64}}};
  const std::array<int, 4> roots = {41, 38, 34, 36};  // F, Dm, Bb, C
  // Each note starts where the previous one ends, and the last ends on beat 16, the loop length.
  // Its ringing tail wraps onto the first bar.
  static constexpr Note melody[] = {
      {0, .5, 72},   {.5, .5, 69},   {1, .5, 72}, {1.5, 1, 77},  {2.5, .5, 76},
      {3, .5, 74},   {3.5, .5, 72},  {4, 1, 74},  {5, .5, 69},   {5.5, .5, 74},
      {6, 1.5, 77},  {7.5, .5, 76},  {8, .5, 74}, {8.5, .5, 72}, {9, .5, 70},
      {9.5, .5, 74}, {10, 1, 77},    {11, 1, 74}, {12, .5, 76},  {12.5, .5, 79},
      {13, .5, 76},  {13.5, .5, 72}, {14, 1, 74}, {15, .5, 72},  {15.5, .5, 76}};
  for (const Note& n : melody) mix.Add(Bell(n.midi, n.len * b, 0.9f), n.beat, 0.15f, 0.4f);
  for (int bar = 0; bar < 4; ++bar) {
    const double t0 = bar * 4.0;
    Pad(mix, t0, 4, chords[size_t(bar)], 1.0f);
    const int r = roots[size_t(bar)];
    // The bass plays root, fifth, octave, fifth, and the four lengths fill the bar: for root 41
    // the notes are 41, 48, 53, 48.
    mix.Add(Bass(r, 1.5 * b, 0.8f), t0);
    mix.Add(Bass(r + 7, 0.5 * b, 0.6f), t0 + 1.5);
    mix.Add(Bass(r + 12, 1.0 * b, 0.6f), t0 + 2);
    mix.Add(Bass(r + 7, 1.0 * b, 0.6f), t0 + 3);
    // Indices into the bar's chord, one per half beat, played an octave above the pad: the first
    // bar gives 69, 72, 77, 72, twice.
    static constexpr int arp[] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int i = 0; i < 8; ++i) {
      mix.Add(Pluck(chords[size_t(bar)][size_t(arp[i])] + 12, 0.4 * b, 0.45f), t0 + 0.5 * i,
              i % 2 ? 0.5f : -0.5f, 0.2f);
      // The off-beat strokes are twice as loud as those on the beat.
      mix.Add(Shaker(i % 2 ? 0.7f : 0.35f), t0 + 0.5 * i, 0.3f);
    }
  }
  return mix.Finish("mainMenuTheme", 0.72f);
}

ClipData GameLoop() {
  LoopMix mix(132, 32);  // eight bars, 14.5 s
  mix.SetEcho(0.75, 0.3f, 2);
  const double b = mix.BeatSeconds();
  // Four rows serve eight bars through `bar % 4`, so the harmony repeats under the second half of
  // the tune.
  const std::array<std::array<int, 3>, 4> chords = {{{55, 59, 62}, {54, 57, 62}, {55, 59, 64}, {55, 60, 64}}};
  const std::array<int, 4> roots = {43, 38, 40, 36};  // G, D, Em, C
  static constexpr Note tune[] = {
      // first half
      {0, .5, 74},
      {.5, .5, 71},
      {1, .5, 74},
      {1.5, .5, 79},
      {2, .5, 78},
      {2.5, .5, 79},
      {3, 1, 74},
      {4, .5, 69},
      {4.5, .5, 74},
      {5, .5, 78},
      {5.5, .5, 81},
      {6, .5, 78},
      {6.5, .5, 76},
      {7, 1, 74},
      {8, .5, 76},
      {8.5, .5, 79},
      {9, .5, 83},
      {9.5, .5, 79},
      {10, .5, 76},
      {10.5, .5, 74},
      {11, 1, 71},
      {12, .5, 72},
      {12.5, .5, 76},
      {13, .5, 79},
      {13.5, .5, 76},
      {14, 1.5, 74},
      // second half: the same start, a new turn and a run back up into the top of the loop
      {16, .5, 74},
      {16.5, .5, 71},
      {17, .5, 74},
      {17.5, .5, 79},
      {18, .5, 78},
      {18.5, .5, 79},
      {19, 1, 74},
      {20, .5, 69},
      {20.5, .5, 74},
      {21, .5, 78},
      {21.5, .5, 81},
      {22, .5, 78},
      {22.5, .5, 76},
      {23, 1, 74},
      {24, .5, 79},
      {24.5, .5, 76},
      {25, .5, 71},
      {25.5, .5, 76},
      {26, 1, 79},
      {27, 1, 78},
      {28, .5, 72},
      {28.5, .5, 76},
      {29, .5, 79},
      {29.5, .5, 81},
      {30, .5, 83},
      {30.5, .5, 81},
      {31, .5, 79},
      {31.5, .5, 78}};
  // Notes are shortened to 90 %, but the lead's tail still overlaps the next one: a half-beat note
  // spans 0.227 s, is passed as 0.205 s, renders 0.305 s and starts fading at 0.185 s.
  for (const Note& n : tune) mix.Add(Lead(n.midi, n.len * b * 0.9, 1.0f), n.beat, -0.1f, 0.25f);
  // Semitones above the bar's root, one per half beat: root 43 gives 43, 43, 55, 43, 50, 43, 55,
  // 50.
  static constexpr int bassSteps[] = {0, 0, 12, 0, 7, 0, 12, 7};
  for (int bar = 0; bar < 8; ++bar) {
    const double t0 = bar * 4.0;
    const auto& chord = chords[size_t(bar % 4)];
    const int r = roots[size_t(bar % 4)];
    for (int i = 0; i < 8; ++i) {
      mix.Add(Bass(r + bassSteps[i], 0.4 * b, i % 2 ? 0.7f : 0.9f), t0 + 0.5 * i);
      // One seed and two levels mean all 64 hats need only two distinct bursts.
      mix.Add(Hat(i % 2 ? 0.9f : 0.5f, 11), t0 + 0.5 * i, 0.35f);
    }
    for (double k : {0.0, 2.0}) mix.Add(Kick(1.0f), t0 + k);
    for (double s : {1.0, 3.0}) Snare(mix, t0 + s, 0.8f);
    // Chord stabs half a beat after each snare, their three notes spread at pan -0.6, 0 and 0.6.
    for (double s : {1.5, 3.5})
      for (size_t i = 0; i < 3; ++i)
        mix.Add(Pluck(chord[i] + 12, 0.3 * b, 0.55f), t0 + s, -0.6f + 0.6f * float(i), 0.15f);
  }
  return mix.Finish("gameLoop", 0.75f);
}

ClipData BossFight() {
  LoopMix mix(144, 32);  // eight bars, 13.3 s
  // At half a beat, the repeats land on the same grid as the bass and hats.
  mix.SetEcho(0.5, 0.3f, 2);
  const double b = mix.BeatSeconds();
  const std::array<std::array<int, 3>, 4> chords = {{{57, 60, 64}, {57, 60, 65}, {55, 59, 62}, {56, 59, 64}}};
  const std::array<int, 4> roots = {45, 41, 43, 40};  // Am, F, G, E
  // Many phrases open with lengths .75, .75, .5, so the notes fall on 0, 0.75 and 1.5 and pull
  // against the kick on every beat.
  static constexpr Note tune[] = {
      {0, .75, 69},     {.75, .75, 72},  {1.5, .5, 76},  {2, 1, 81},       {3, .5, 79},      {3.5, .5, 76},
      {4, .75, 77},     {4.75, .75, 76}, {5.5, .5, 72},  {6, 1.5, 69},     {7.5, .5, 72},    {8, .75, 74},
      {8.75, .75, 76},  {9.5, .5, 79},   {10, 1, 79},    {11, .5, 77},     {11.5, .5, 74},   {12, .75, 76},
      {12.75, .75, 80}, {13.5, .5, 83},  {14, 1.5, 76},  {16, .75, 69},    {16.75, .75, 72}, {17.5, .5, 76},
      {18, 1, 81},      {19, .5, 79},    {19.5, .5, 76}, {20, .75, 77},    {20.75, .75, 76}, {21.5, .5, 72},
      {22, 1.5, 69},    {23.5, .5, 72},  {24, .75, 74},  {24.75, .75, 76}, {25.5, .5, 79},   {26, 1, 79},
      {27, .5, 77},     {27.5, .5, 74},  {28, .5, 71},   {28.5, .5, 74},   {29, .5, 76},     {29.5, .5, 80},
      {30, 1, 83},      {31, .5, 80},    {31.5, .5, 76}};
  // A stronger `bite` than the default 0.7 and a tighter 85 % length make this lead harder and
  // more clipped than the one in the run tune.
  for (const Note& n : tune) mix.Add(Lead(n.midi, n.len * b * 0.85, 1.0f, 1.0f), n.beat, 0.1f, 0.22f);
  static constexpr int bassSteps[] = {0, 0, 12, 0, 0, 12, 0, 7};
  static constexpr int arp[] = {0, 1, 2, 1};
  for (int bar = 0; bar < 8; ++bar) {
    const double t0 = bar * 4.0;
    const auto& chord = chords[size_t(bar % 4)];
    const int r = roots[size_t(bar % 4)];
    for (int i = 0; i < 8; ++i) {
      mix.Add(Bass(r + bassSteps[i], 0.35 * b, i % 2 ? 0.75f : 1.0f), t0 + 0.5 * i);
      mix.Add(Hat(i % 2 ? 1.0f : 0.55f, 13), t0 + 0.5 * i, -0.35f);
    }
    // Beats 1 and 3 get a softer kick because the snare lands there too.
    for (int k = 0; k < 4; ++k) mix.Add(Kick(k % 2 ? 0.8f : 1.0f), t0 + k);
    for (double s : {1.0, 3.0}) Snare(mix, t0 + s, 0.9f);
    // Sixteen quarter-beat steps cycle through the chord, with an accent on every fourth. The pan
    // follows a sine: 0.4 * 15 is 6 radians, just short of a full turn, so each bar swings right,
    // then left, and is back near the centre when the next bar restarts at 0.
    for (int i = 0; i < 16; ++i)
      mix.Add(Pluck(chord[size_t(arp[i % 4])] + 12, 0.2 * b, i % 4 == 0 ? 0.5f : 0.35f), t0 + 0.25 * i,
              0.55f * float(std::sin(0.4 * i)), 0.2f);
  }
  return mix.Finish("bossFight", 0.75f);
}

}  // namespace

// Appends to whatever the list already holds. Each tune builds its own mix, so no echo setting or
// cached layer carries over between them.
void AddMusic(std::vector<ClipData>& out) {
  out.push_back(MainMenuTheme());
  out.push_back(GameLoop());
  out.push_back(BossFight());
}

}  // namespace gelmo::sound
