// Effects of the gelmo itself, its pickups, the bursting projectile and the menu. The gelmo is a
// jelly: its sounds are rounded sine "boings" with a fast wobble (vibrato at 15-30 Hz reads as
// wobbly) and muffled noise for the squish. Landings and clicks play in quick succession, so they
// are the shortest clips of the game.
#include <iterator>
#include <utility>

#include "sound/sound.hpp"
#include "sound/sound_fx.hpp"
#include "sound/sound_recipes.hpp"

namespace gelmo::sound {
namespace {

// The pitch sweeps up from 260 to 640 Hz with a 0.12 s glide inside a 0.2 s tone. The gains here
// and below only balance the layers against each other, because Done brings the finished mix to
// the peak it is given.
ClipData GelmoJump() {
  Fx fx;
  fx += Tone{.length = 0.2f,
             .f0 = 260,
             .f1 = 640,
             .glide = 0.12f,
             .gain = 0.8f,
             .shape = {.attack = 0.003f, .decay = 0.09f, .sustain = 0, .release = 0.05f},
             .h2 = 0.25f,
             .vibHz = 28,
             .vibDepth = 0.04f};
  // A fixed seed gives the same noise on every call, which the catalogue's promise of identical
  // samples depends on.
  fx += NoiseBurst{.length = 0.04f,
                   .gain = 0.2f,
                   .shape = {.attack = 0.001f, .decay = 0.012f, .sustain = 0, .release = 0.02f},
                   .f0 = 1800,
                   .q = 0.8f,
                   .seed = 3};
  return fx.Done("gelmoJump", 0.7f);
}

// Soft squishes, told apart by pitch, by the muffling of the noise and by a second little splat.
ClipData GelmoLanding(int i) {
  // Start pitch in Hz, the fraction of it the pitch falls to, the noise frequency, and the start
  // of the second splat in seconds. A splat of 0 means there is none, not one at time zero.
  struct Variant {
    float pitch, drop, noiseHz, splat;
  };
  static constexpr Variant kVariants[] = {
      {180, 0.50f, 700, 0}, {215, 0.45f, 950, 0}, {150, 0.55f, 550, 0.05f}, {240, 0.40f, 1200, 0.04f}};
  // Spare rows are allowed, missing ones are not: raising the catalogue's count without adding
  // rows stops the build. The name has to match the catalogue too, since an unknown one counts as
  // 0 and the check would then always pass.
  static_assert(std::size(kVariants) >= size_t(SoundVariantCount("gelmoLanding")));
  // The index is not checked here, so callers must stay below the variant count. For i = 2 the
  // tone falls from 150 to 82.5 Hz and the noise from 550 to 220 Hz.
  const Variant& v = kVariants[i];
  Fx fx;
  fx += Tone{.length = 0.12f,
             .f0 = v.pitch,
             .f1 = v.pitch * v.drop,
             .glide = 0.08f,
             .gain = 0.7f,
             .shape = {.attack = 0.002f, .decay = 0.035f, .sustain = 0, .release = 0.04f},
             .h2 = 0.2f};
  fx += NoiseBurst{.length = 0.08f,
                   .gain = 0.45f,
                   .shape = {.attack = 0.001f, .decay = 0.02f, .sustain = 0, .release = 0.03f},
                   .mode = NoiseMode::Low,
                   .f0 = v.noiseHz,
                   .f1 = v.noiseHz * 0.4f,
                   .q = 0.9f,
                   .seed = uint32_t(40 + i)};
  // For i = 2 this burst sits at 825 Hz and runs from 0.05 to 0.11 s, inside the 0.12 s tone, so
  // it does not lengthen the clip. Its seeds stay apart from those of the first burst (40 + i) for
  // up to ten variants.
  if (v.splat > 0)
    fx += NoiseBurst{.start = v.splat,
                     .length = 0.06f,
                     .gain = 0.25f,
                     .shape = {.attack = 0.001f, .decay = 0.015f, .sustain = 0, .release = 0.03f},
                     .mode = NoiseMode::Low,
                     .f0 = v.noiseHz * 1.5f,
                     .q = 1.2f,
                     .seed = uint32_t(50 + i)};
  return fx.Done(SoundVariantName("gelmoLanding", i), 0.5f);
}

ClipData GelmoHit() {
  Fx fx;
  fx += Tone{.length = 0.22f,
             .f0 = 220,
             .f1 = 70,
             .glide = 0.08f,
             .gain = 0.9f,
             .shape = {.attack = 0.001f, .decay = 0.06f, .sustain = 0, .release = 0.08f},
             .h2 = 0.3f};
  fx += NoiseBurst{.length = 0.08f,
                   .gain = 0.5f,
                   .shape = {.attack = 0.001f, .decay = 0.025f, .sustain = 0, .release = 0.03f},
                   .f0 = 2500,
                   .f1 = 800,
                   .q = 0.8f,
                   .seed = 7};
  // A quiet tick 10 ms after the thump. It ends at 0.09 s, so the 0.22 s tone alone decides how
  // long the clip is.
  fx += Tone{.start = 0.01f,
             .length = 0.08f,
             .f0 = 1400,
             .gain = 0.12f,
             .shape = {.attack = 0.001f, .decay = 0.02f, .sustain = 0, .release = 0.03f},
             .fmRatio = 2,
             .fmIndex = 1,
             .fmDecay = 0.02f};
  return fx.Done("gelmoHit", 0.8f);
}

ClipData GelmoDamage() {
  Fx fx;
  // Two voices a fifth apart (780 / 520 = 1.5). Halving both, to 260 and 390 Hz, keeps that
  // interval while they sink an octave, and equal vibrato settings make them wobble as one.
  for (auto [f, g] : {std::pair{520.0f, 0.7f}, std::pair{780.0f, 0.2f}})
    fx += Tone{.length = 0.35f,
               .f0 = f,
               .f1 = f * 0.5f,
               .glide = 0.25f,
               .gain = g,
               .shape = {.attack = 0.004f, .decay = 0.15f, .sustain = 0, .release = 0.1f},
               .h2 = 0.2f,
               .vibHz = 18,
               .vibDepth = 0.06f};
  fx += NoiseBurst{.length = 0.1f,
                   .gain = 0.25f,
                   .shape = {.attack = 0.001f, .decay = 0.03f, .sustain = 0, .release = 0.04f},
                   .mode = NoiseMode::Low,
                   .f0 = 900,
                   .seed = 9};
  return fx.Done("gelmoDamage", 0.8f);
}

// A sad "wah-wah-waah", each step lower, the last one sagging away.
ClipData GelmoDeath() {
  struct Step {
    float start, length, f0, f1;
  };
  // Each step starts 0.02 s after the previous one ends and below the pitch it ended on (415 then
  // 392, 370 then 349). Starts are absolute, so lengthening a step means moving the later ones.
  static constexpr Step kSteps[] = {{0, 0.24f, 440, 415}, {0.26f, 0.24f, 392, 370}, {0.52f, 0.42f, 349, 262}};
  Fx fx;
  for (const Step& s : kSteps)
    fx += Tone{.start = s.start,
               .length = s.length,
               .f0 = s.f0,
               .f1 = s.f1,
               .gain = 0.6f,
               .shape = {.attack = 0.03f, .decay = 0.3f, .sustain = 0.5f, .release = 0.1f},
               .fmRatio = 1,
               .fmIndex = 0.8f,
               .vibHz = 6,
               .vibDepth = 0.02f};
  return fx.Done("gelmoDeath", 0.8f);
}

ClipData GelmoBonus() {
  Fx fx;
  static constexpr float kNotes[] = {1047, 1319, 1568, 2093};  // C E G C, rising
  // The count is written out and must match kNotes. Notes start 0.06 s apart but last 0.25 s, so
  // all four overlap from 0.18 s, and the last ends at 0.43 s, which sets the clip length.
  for (int i = 0; i < 4; ++i)
    fx += Tone{.start = 0.06f * float(i),
               .length = 0.25f,
               .f0 = kNotes[i],
               .gain = 0.4f,
               .shape = {.attack = 0.002f, .decay = 0.1f, .sustain = 0, .release = 0.1f},
               .fmRatio = 2,
               .fmIndex = 1,
               .fmDecay = 0.05f};
  fx += NoiseBurst{.length = 0.32f,
                   .gain = 0.05f,
                   .shape = {.attack = 0.05f, .decay = 0.1f, .sustain = 0, .release = 0.12f},
                   .mode = NoiseMode::High,
                   .f0 = 6000,
                   .seed = 12};
  return fx.Done("gelmoBonus", 0.7f);
}

ClipData Exploit() {
  Fx fx;
  fx += NoiseBurst{.length = 0.3f,
                   .gain = 0.8f,
                   .shape = {.attack = 0.002f, .decay = 0.07f, .sustain = 0, .release = 0.1f},
                   .mode = NoiseMode::Low,
                   .f0 = 3000,
                   .f1 = 400,
                   .q = 0.8f,
                   .seed = 21};
  fx += Tone{.length = 0.18f,
             .f0 = 600,
             .f1 = 150,
             .glide = 0.1f,
             .gain = 0.5f,
             .shape = {.attack = 0.001f, .decay = 0.05f, .sustain = 0, .release = 0.06f}};
  // Two faint blips over the burst, ending at 0.13 and 0.17 s, well before the 0.3 s noise does.
  for (auto [t, f] : {std::pair{0.03f, 1800.0f}, std::pair{0.07f, 2400.0f}})
    fx += Tone{.start = t,
               .length = 0.1f,
               .f0 = f,
               .gain = 0.12f,
               .shape = {.attack = 0.001f, .decay = 0.03f, .sustain = 0, .release = 0.04f}};
  return fx.Done("exploit", 0.75f);
}

ClipData ButtonClick() {
  Fx fx;
  // The longest layer: with the 0.01 s that Done adds, the whole clip is 0.07 s.
  fx += Tone{.length = 0.06f,
             .f0 = 900,
             .f1 = 1500,
             .glide = 0.03f,
             .gain = 0.7f,
             .shape = {.attack = 0.001f, .decay = 0.015f, .sustain = 0, .release = 0.025f}};
  fx += NoiseBurst{.length = 0.02f,
                   .gain = 0.1f,
                   .shape = {.attack = 0.0005f, .decay = 0.004f, .sustain = 0, .release = 0.01f},
                   .mode = NoiseMode::High,
                   .f0 = 4000,
                   .seed = 31};
  return fx.Done("buttonClick", 0.55f);
}

// A cheerful two-note shop bell.
ClipData OpenShop() {
  Fx fx;
  // The second note enters at 0.12 s while the first rings on to 0.42 s. Modulating at 3.5 times
  // the pitch adds partials such as 2.5 and 4.5 times the note, off the harmonic series, which
  // makes it sound like a bell.
  for (auto [t, f] : {std::pair{0.0f, 784.0f}, std::pair{0.12f, 1047.0f}})
    fx += Tone{.start = t,
               .length = 0.42f,
               .f0 = f,
               .gain = 0.5f,
               .shape = {.attack = 0.002f, .decay = 0.18f, .sustain = 0, .release = 0.2f},
               .fmRatio = 3.5f,
               .fmIndex = 1.0f,
               .fmDecay = 0.05f};
  return fx.Done("openShop", 0.7f);
}

// Two low buzzing notes falling: "not enough coins".
ClipData Refusal() {
  Fx fx;
  // Modulating at the note's own frequency keeps the partials on whole multiples, so this buzzes
  // instead of ringing. The second note starts 0.01 s before the first ends, leaving no gap.
  for (auto [t, f] : {std::pair{0.0f, 330.0f}, std::pair{0.11f, 247.0f}})
    fx += Tone{.start = t,
               .length = 0.12f,
               .f0 = f,
               .gain = 0.45f,
               .shape = {.attack = 0.003f, .decay = 0.05f, .sustain = 0.4f, .release = 0.05f},
               .fmRatio = 1.0f,
               .fmIndex = 1.6f,
               .fmDecay = 0.1f};
  return fx.Done("refusal", 0.6f);
}

}  // namespace

void AddPlayerEffects(std::vector<ClipData>& out) {
  out.push_back(GelmoJump());
  // The catalogue sets the number of landings, so each variant it lists gets a clip under its own
  // indexed name.
  for (int i = 0; i < SoundVariantCount("gelmoLanding"); ++i) out.push_back(GelmoLanding(i));
  out.push_back(GelmoHit());
  out.push_back(GelmoDamage());
  out.push_back(GelmoDeath());
  out.push_back(GelmoBonus());
  out.push_back(Exploit());
  out.push_back(ButtonClick());
  out.push_back(OpenShop());
  out.push_back(Refusal());
}

}  // namespace gelmo::sound
