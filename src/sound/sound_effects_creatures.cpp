// Voices of the three bosses and the bird calls of the moving spikes. Animal voices are sines
// with glides plus two kinds of modulation: a fast tremolo with matching vibrato (20-30 Hz) for the
// throaty purr of a pigeon's coo or a bird's trill, and a slow vibrato (5-9 Hz) for the owl's hoot
// and the long death calls. Wings are noise fluttered by a tremolo at the wing-beat rate.
#include <iterator>
#include <utility>

#include "sound/sound.hpp"
#include "sound/sound_fx.hpp"
#include "sound/sound_recipes.hpp"

namespace gelmo::sound {
namespace {

// One purring coo. The purr rate goes into both vibrato and tremolo, so pitch and loudness waver
// in step; with separate rates the two would drift against each other and the throat effect would
// blur. Returns only a layer description: nothing is rendered until Fx::Done, so callers may still
// change fields of the returned Tone.
Tone Coo(float start, float length, float f0, float f1, float gain, float purrHz) {
  return Tone{.start = start,
              .length = length,
              .f0 = f0,
              .f1 = f1,
              .gain = gain,
              .shape = {.attack = 0.04f, .decay = 0.25f, .sustain = 0.6f, .release = 0.1f},
              .h2 = 0.3f,
              .vibHz = purrHz,
              .vibDepth = 0.03f,
              .amHz = purrHz,
              .amDepth = 0.35f};
}

NoiseBurst Wings(float start, float length, float hz, float beatHz, float gain, uint32_t seed) {
  return NoiseBurst{.start = start,
                    .length = length,
                    .gain = gain,
                    .shape = {.attack = 0.02f, .decay = 0, .sustain = 0, .release = length * 0.35f},
                    .mode = NoiseMode::Band,
                    .f0 = hz,
                    .q = 0.6f,
                    .amHz = beatHz,
                    .amDepth = 0.9f,
                    .seed = seed};
}

// The little "you beat me" sparkle that closes each boss's death call.
void Sparkle(Fx& fx, float start) {
  // C, E and G of a major chord, rising. The loop below counts to 3 by hand, so its bound has to
  // change together with this table.
  static constexpr float kNotes[] = {1047, 1319, 1568};
  // Notes start 0.07 s apart but last 0.22 s, so they ring over one another. The last begins at
  // start + 0.14 and ends at start + 0.36, which is what decides the length of the death clips
  // that call this.
  for (int i = 0; i < 3; ++i)
    fx += Tone{.start = start + 0.07f * float(i),
               .length = 0.22f,
               .f0 = kNotes[i],
               .gain = 0.22f,
               .shape = {.attack = 0.002f, .decay = 0.08f, .sustain = 0, .release = 0.1f},
               .fmRatio = 2,
               .fmIndex = 0.8f,
               .fmDecay = 0.05f};
}

// A soft puff whose cutoff falls from 1500 to 300 Hz, so it darkens as it fades. Decay and release
// are shares of the length: 0.4 s gives a decay of 0.12 s and a release of 0.16 s.
NoiseBurst Poof(float start, float length, float gain, uint32_t seed) {
  return NoiseBurst{
      .start = start,
      .length = length,
      .gain = gain,
      .shape = {.attack = 0.005f, .decay = length * 0.3f, .sustain = 0, .release = length * 0.4f},
      .mode = NoiseMode::Low,
      .f0 = 1500,
      .f1 = 300,
      .q = 0.7f,
      .seed = seed};
}

// --- pigeon --------------------------------------------------------------------------------

ClipData PigeonIdle() {
  // Done sizes the buffer from the latest layer end plus 0.01 s, so the order in which layers are
  // added does not affect the length. Here the second coo ends at 0.52 s and the buffer holds 0.53
  // s.
  Fx fx;
  fx += Coo(0, 0.24f, 300, 360, 0.6f, 24);
  // Starts 0.04 s before the first coo ends, and at the 360 Hz where that one arrives, so the two
  // join into one rising and falling phrase.
  fx += Coo(0.2f, 0.32f, 360, 280, 0.6f, 24);
  return fx.Done("pigeonIdle", 0.6f);
}

ClipData PigeonAttack() {
  Fx fx;
  fx += Coo(0, 0.3f, 400, 560, 0.7f, 30);
  fx += Wings(0.05f, 0.3f, 1300, 16, 0.35f, 61);
  // The second argument is the peak that the finished mix is normalised to. Layer gains therefore
  // mainly set the balance inside a clip, while this number sets how loud the clip is next to the
  // others.
  return fx.Done("pigeonAttack", 0.7f);
}

ClipData PigeonWings() {
  Fx fx;
  fx += Wings(0, 0.4f, 1200, 14, 0.7f, 62);
  // A low layer under the bright one, giving the wings body. Both beat at 14 Hz from the same
  // start so that their strokes coincide; the different seed keeps the two noises from being the
  // same sequence.
  fx += Wings(0, 0.4f, 420, 14, 0.4f, 63);
  return fx.Done("pigeonWings", 0.6f);
}

ClipData PigeonTent() {
  Fx fx;
  fx += Coo(0, 0.26f, 380, 330, 0.6f, 22);
  // Unlike the idle call, this coo starts after a gap of 0.02 s and returns to 380 Hz, so it is
  // heard as a repeated call and not as one phrase.
  fx += Coo(0.28f, 0.3f, 380, 320, 0.6f, 22);
  return fx.Done("pigeonTent", 0.65f);
}

ClipData PigeonSinWings() {
  Fx fx;
  fx += Wings(0, 0.35f, 1800, 18, 0.6f, 64);
  return fx.Done("pigeonSinWings", 0.5f);
}

ClipData PigeonSinIdle() {
  Fx fx;
  fx += Coo(0, 0.28f, 450, 400, 0.6f, 26);
  return fx.Done("pigeonSinIdle", 0.55f);
}

ClipData PigeonDeath() {
  Fx fx;
  // Starts from the ordinary coo and stretches it: the glide and decay set below replace the
  // recipe's values, so the fall from 500 to 220 Hz takes most of the 0.7 s and the voice fades
  // slowly. The changes must come before the layer is added, because Fx stores a copy.
  Tone t = Coo(0, 0.7f, 500, 220, 0.7f, 20);
  t.glide = 0.6f;
  t.shape.decay = 0.5f;
  fx += t;
  fx += Poof(0.05f, 0.4f, 0.3f, 65);
  fx += Wings(0.1f, 0.5f, 1100, 12, 0.25f, 66);
  // Begins 0.1 s before the coo ends, so no silence separates them. The last note ends at 0.96 s,
  // making this the layer that sets the clip's length.
  Sparkle(fx, 0.6f);
  return fx.Done("pigeonDeath", 0.75f);
}

// --- owl -----------------------------------------------------------------------------------

Tone Hoot(float start, float length, float f0, float f1, float gain) {
  // A nearly pure tone: the second harmonic is weaker than in the coo, there is no tremolo, and
  // the vibrato is slow and shallow, which leaves the hoot smooth instead of purring.
  return Tone{.start = start,
              .length = length,
              .f0 = f0,
              .f1 = f1,
              .gain = gain,
              .shape = {.attack = 0.05f, .decay = 0.3f, .sustain = 0.7f, .release = 0.12f},
              .h2 = 0.12f,
              .vibHz = 5,
              .vibDepth = 0.012f};
}

ClipData OwlIdle() {
  Fx fx;
  fx += Hoot(0, 0.28f, 392, 370, 0.7f);
  // Picks up at the 370 Hz where the first hoot ended, after a pause of 0.06 s, so the pair falls
  // as one call.
  fx += Hoot(0.34f, 0.34f, 370, 330, 0.7f);
  // Quiet breath under both hoots, bridging the pause. It ends at 0.65 s, before the second hoot
  // does at 0.68 s, so it doesn't lengthen the clip.
  fx += NoiseBurst{.length = 0.65f,
                   .gain = 0.05f,
                   .shape = {.attack = 0.1f, .decay = 0, .sustain = 0, .release = 0.2f},
                   .mode = NoiseMode::Low,
                   .f0 = 800,
                   .seed = 71};
  return fx.Done("owlIdle", 0.65f);
}

// The warning every boss gives before it strikes: a rising two-voice call over a whoosh.
ClipData OwlAttack() {
  Fx fx;
  // Each pair is pitch and gain. Both voices rise by the same factor of 1.8, from 600 to 1080 Hz
  // and from 900 to 1620 Hz, which keeps them a fifth apart all the way; adding a fixed number of
  // hertz instead would bend the interval.
  for (auto [f, g] : {std::pair{600.0f, 0.6f}, std::pair{900.0f, 0.25f}})
    fx += Tone{.length = 0.45f,
               .f0 = f,
               .f1 = f * 1.8f,
               .glide = 0.3f,
               .gain = g,
               .shape = {.attack = 0.02f, .decay = 0.3f, .sustain = 0.5f, .release = 0.12f},
               .fmRatio = 1.5f,
               .fmIndex = 0.8f,
               .fmDecay = 0.2f,
               .vibHz = 12,
               .vibDepth = 0.03f};
  fx += NoiseBurst{.length = 0.4f,
                   .gain = 0.2f,
                   .shape = {.attack = 0.1f, .decay = 0, .sustain = 0, .release = 0.15f},
                   .f0 = 800,
                   .f1 = 2500,
                   .q = 0.7f,
                   .seed = 72};
  return fx.Done("owlAttack", 0.75f);
}

ClipData OwlWings() {
  Fx fx;
  // Two separate strokes in place of a tremolo: the first ends at 0.2 s and the second starts at
  // 0.22 s. The seed is derived from the start time by truncation, giving 73 and 75, so strokes
  // that start within the same tenth of a second would share their noise.
  for (float t : {0.0f, 0.22f})
    fx += NoiseBurst{.start = t,
                     .length = 0.2f,
                     .gain = 0.7f,
                     .shape = {.attack = 0.03f, .decay = 0.06f, .sustain = 0, .release = 0.08f},
                     .mode = NoiseMode::Low,
                     .f0 = 600,
                     .q = 0.8f,
                     .seed = uint32_t(73 + int(t * 10))};
  return fx.Done("owlWings", 0.55f);
}

ClipData OwlFall() {
  Fx fx;
  fx += NoiseBurst{.length = 0.3f,
                   .gain = 0.5f,
                   .shape = {.attack = 0.05f, .decay = 0, .sustain = 0, .release = 0.1f},
                   .f0 = 3000,
                   .f1 = 500,
                   .q = 0.7f,
                   .seed = 75};
  // The impact comes in while the falling rush of air, which lasts until 0.3 s, is still fading.
  // The 0.08 s overlap ties the two together.
  fx += Tone{.start = 0.22f,
             .length = 0.22f,
             .f0 = 150,
             .f1 = 45,
             .glide = 0.1f,
             .gain = 0.9f,
             .shape = {.attack = 0.001f, .decay = 0.06f, .sustain = 0, .release = 0.08f},
             .h2 = 0.2f};
  return fx.Done("owlFall", 0.8f);
}

ClipData OwlDeath() {
  Fx fx;
  // Reshaped like the pigeon's death coo: the hoot drops a full octave, from 440 to 220 Hz, with
  // glide and decay lengthened to fill most of its 0.8 s.
  Tone t = Hoot(0, 0.8f, 440, 220, 0.7f);
  t.glide = 0.7f;
  t.shape.decay = 0.6f;
  fx += t;
  fx += Poof(0.1f, 0.45f, 0.3f, 76);
  Sparkle(fx, 0.65f);
  return fx.Done("owlDeath", 0.75f);
}

// --- squirrel ------------------------------------------------------------------------------

ClipData SquirrelBeforeJump() {
  Fx fx;
  // A chatter of six ticks. The pitch runs 2200, 2320, 2440 Hz and then repeats, and each tick
  // lasts 0.035 s of its 0.05 s slot, so the 0.015 s gaps keep them distinct.
  for (int i = 0; i < 6; ++i)
    fx += Tone{.start = 0.05f * float(i),
               .length = 0.035f,
               .f0 = 2200 + 120 * float(i % 3),
               .gain = 0.5f,
               .shape = {.attack = 0.001f, .decay = 0.01f, .sustain = 0, .release = 0.015f},
               .fmRatio = 1.5f,
               .fmIndex = 1,
               .fmDecay = 0.01f};
  // A rising squeak that follows the last tick, which ends at 0.285 s.
  fx += Tone{.start = 0.3f,
             .length = 0.12f,
             .f0 = 1500,
             .f1 = 1900,
             .gain = 0.35f,
             .shape = {.attack = 0.005f, .decay = 0.05f, .sustain = 0, .release = 0.04f}};
  return fx.Done("squirrelBeforeJump", 0.6f);
}

ClipData SquirrelJump() {
  Fx fx;
  fx += NoiseBurst{.length = 0.2f,
                   .gain = 0.4f,
                   .shape = {.attack = 0.02f, .decay = 0, .sustain = 0, .release = 0.1f},
                   .f0 = 1500,
                   .f1 = 4000,
                   .q = 0.8f,
                   .seed = 81};
  // Rises exactly one octave while the noise above sweeps upward too, so both layers suggest the
  // leap.
  fx += Tone{.length = 0.15f,
             .f0 = 900,
             .f1 = 1800,
             .glide = 0.1f,
             .gain = 0.4f,
             .shape = {.attack = 0.003f, .decay = 0.05f, .sustain = 0, .release = 0.05f}};
  return fx.Done("squirrelJump", 0.6f);
}

// Renders landing number i, counted from zero. The index isn't checked at run time, so the caller
// must stay below the variant count; the static_assert stops the build if that count outgrows the
// table.
ClipData SquirrelLanding(int i) {
  struct Variant {
    float pitch, noiseHz, second;  // `second` > 0 adds a second patter of the other paw
  };
  static constexpr Variant kVariants[] = {{200, 1200, 0}, {240, 1600, 0.045f}, {170, 900, 0}};
  static_assert(std::size(kVariants) >= size_t(SoundVariantCount("squirrelLanding")));
  const Variant& v = kVariants[i];
  Fx fx;
  const int patters = v.second > 0 ? 2 : 1;
  // Variant 1 plays two patters, at 0 and 0.045 s, the second quieter; the others play one. Each
  // patter is a tone falling to 0.45 of its pitch, such as 240 to 108 Hz, plus a muffled tap.
  for (int p = 0; p < patters; ++p) {
    const float t = p ? v.second : 0.0f;
    fx += Tone{.start = t,
               .length = 0.1f,
               .f0 = v.pitch,
               .f1 = v.pitch * 0.45f,
               .glide = 0.06f,
               .gain = p ? 0.45f : 0.7f,
               .shape = {.attack = 0.001f, .decay = 0.03f, .sustain = 0, .release = 0.04f}};
    // The seed steps by two for each variant, leaving room for both patters: variant 1 uses 92 and
    // 93, variant 2 uses 94. No two taps share their noise.
    fx += NoiseBurst{.start = t,
                     .length = 0.06f,
                     .gain = 0.35f,
                     .shape = {.attack = 0.001f, .decay = 0.015f, .sustain = 0, .release = 0.03f},
                     .mode = NoiseMode::Low,
                     .f0 = v.noiseHz,
                     .q = 0.8f,
                     .seed = uint32_t(90 + 2 * i + p)};
  }
  return fx.Done(SoundVariantName("squirrelLanding", i), 0.5f);
}

ClipData SquirrelDeath() {
  Fx fx;
  // The tremolo runs at 15 Hz and the vibrato at 9 Hz, so unlike the pigeon's purr the two don't
  // move in step and the cry sounds unsteady.
  fx += Tone{.length = 0.7f,
             .f0 = 1800,
             .f1 = 600,
             .glide = 0.6f,
             .gain = 0.5f,
             .shape = {.attack = 0.01f, .decay = 0.5f, .sustain = 0.3f, .release = 0.15f},
             .vibHz = 9,
             .vibDepth = 0.04f,
             .amHz = 15,
             .amDepth = 0.25f};
  fx += Poof(0.05f, 0.4f, 0.3f, 95);
  Sparkle(fx, 0.62f);
  return fx.Done("squirrelDeath", 0.75f);
}

// --- birds ---------------------------------------------------------------------------------

Tone Chirp(float start, float length, float f0, float f1, float gain) {
  // Only the attack is fixed; decay and release follow the length. An 0.08 s chirp decays over
  // 0.04 s and releases over 0.024 s, so short and long chirps keep a similar outline.
  return Tone{.start = start,
              .length = length,
              .f0 = f0,
              .f1 = f1,
              .gain = gain,
              .shape = {.attack = 0.004f, .decay = length * 0.5f, .sustain = 0.2f, .release = length * 0.3f}};
}

// Four distinct calls; a longer list would repeat the last one.
static_assert(SoundVariantCount("birdVoices") <= 4);

ClipData BirdVoice(int i) {
  Fx fx;
  switch (i) {
    case 0:  // tweet-tweet
      fx += Chirp(0, 0.08f, 3000, 4200, 0.5f);
      fx += Chirp(0.12f, 0.08f, 3000, 4300, 0.5f);
      break;
    case 1: {  // trill
      // One long chirp cut into a trill by modulation: at 28 Hz for 0.35 s it pulses nearly ten
      // times. Equal tremolo and vibrato rates keep the pitch wobble locked to the pulses.
      Tone t = Chirp(0, 0.35f, 3400, 3300, 0.5f);
      t.amHz = 28;
      t.amDepth = 0.9f;
      t.vibHz = 28;
      t.vibDepth = 0.05f;
      fx += t;
      break;
    }
    case 2: {  // falling whistle
      Tone t = Chirp(0, 0.3f, 2800, 1900, 0.5f);
      t.vibHz = 8;
      t.vibDepth = 0.02f;
      fx += t;
      break;
    }
    default:  // cheep up, then down
      fx += Chirp(0, 0.1f, 2200, 3600, 0.5f);
      // Starts at the moment and at the pitch where the first chirp ends, 0.1 s and 3600 Hz, so
      // the two are heard as a single bent call.
      fx += Chirp(0.1f, 0.14f, 3600, 2600, 0.5f);
      break;
  }
  return fx.Done(SoundVariantName("birdVoices", i), 0.55f);
}

}  // namespace

// Renders every creature clip and appends it to the list, leaving earlier entries in place. A new
// effect function has no influence until it is added here.
void AddCreatureEffects(std::vector<ClipData>& out) {
  out.push_back(PigeonIdle());
  out.push_back(PigeonAttack());
  out.push_back(PigeonWings());
  out.push_back(PigeonTent());
  out.push_back(PigeonSinWings());
  out.push_back(PigeonSinIdle());
  out.push_back(PigeonDeath());
  out.push_back(OwlIdle());
  out.push_back(OwlAttack());
  out.push_back(OwlWings());
  out.push_back(OwlFall());
  out.push_back(OwlDeath());
  out.push_back(SquirrelBeforeJump());
  out.push_back(SquirrelJump());
  out.push_back(SquirrelDeath());
  // Takes its bound from the same count that the static_assert checks against the table, so the
  // index stays inside it. The birds below work likewise with their four calls.
  for (int i = 0; i < SoundVariantCount("squirrelLanding"); ++i) out.push_back(SquirrelLanding(i));
  for (int i = 0; i < SoundVariantCount("birdVoices"); ++i) out.push_back(BirdVoice(i));
}

}  // namespace gelmo::sound
