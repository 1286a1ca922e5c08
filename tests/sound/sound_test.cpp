#include "sound/sound.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/clip_bank.hpp"
#include "sound/sound_loop_mix.hpp"

namespace gelmo {
namespace {

// The largest 16-bit sample value, used to scale samples to about -1 to 1.
constexpr double kFullScale = 32767.0;

// Decides which rules a clip is held to: a name not listed here is checked as a short mono
// one-shot. A new loop has to be added here and to the list in the seam test.
bool IsLoopName(std::string_view name) {
  return name == "city" || name == "forest" || name == "mainMenuTheme" || name == "gameLoop" ||
         name == "bossFight";
}

// Variants are numbered from 0, so a list of three adds its base name with /0, /1 and /2 after the
// single clips.
std::vector<std::string> AllCatalogueNames() {
  std::vector<std::string> names(kSoundClipNames.begin(), kSoundClipNames.end());
  for (const SoundClipList& l : kSoundClipLists)
    for (int i = 0; i < l.count; ++i) names.push_back(SoundVariantName(l.base, i));
  return names;
}

// One channel of a clip as doubles in [-1, 1].
std::vector<double> Channel(const ClipData& c, int ch) {
  std::vector<double> out;
  out.reserve(c.samples.size() / size_t(c.channels));
  // Channels are interleaved: for a stereo clip, channel 1 takes samples 1, 3, 5 and so on.
  for (size_t i = size_t(ch); i < c.samples.size(); i += size_t(c.channels))
    out.push_back(c.samples[i] / kFullScale);
  return out;
}

double Rms(const std::vector<double>& x, size_t from = 0, size_t to = SIZE_MAX) {
  // Clamping lets callers leave out the end to measure up to the last sample. An empty range gives
  // 0 rather than a division by zero.
  to = std::min(to, x.size());
  double s = 0;
  for (size_t i = from; i < to; ++i) s += x[i] * x[i];
  return to > from ? std::sqrt(s / double(to - from)) : 0.0;
}

// The clips are synthesized once for the whole suite; synthesis is deterministic.
class SoundClips : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { _clips = new std::vector<ClipData>(SynthesizeSounds()); }
  static void TearDownTestSuite() {
    delete _clips;
    _clips = nullptr;
  }
  static const std::vector<ClipData>& Clips() { return *_clips; }
  static const ClipData& Clip(std::string_view name) {
    for (const ClipData& c : *_clips)
      if (c.name == name) return c;
    // This marks the test as failed but doesn't stop it, so a valid reference still has to be
    // returned; the static empty clip outlives the call.
    ADD_FAILURE() << "no clip " << name;
    static const ClipData none;
    return none;
  }

 private:
  static std::vector<ClipData>* _clips;
};
std::vector<ClipData>* SoundClips::_clips = nullptr;

TEST(SoundCatalogue, NamesEveryClipFieldOfTheAudioController) {
  // The clip fields of the audio controller, in its declaration order.
  // clang-format off
  const std::set<std::string_view> singles = {
      "city", "forest", "exploit", "pigeonDeath", "pigeonIdle", "pigeonAttack", "pigeonWings",
      "pigeonTent", "pigeonSinWings", "pigeonSinIdle", "owlDeath", "owlIdle", "owlAttack", "owlWings",
      "owlFall", "gelmoDeath", "gelmoBonus", "gelmoDamage", "gelmoHit", "gelmoJump", "squirrelJump",
      "squirrelBeforeJump", "squirrelDeath", "buttonClick", "openShop", "refusal", "mainMenuTheme", "bossFight",
      "gameLoop"};
  // clang-format on
  EXPECT_EQ(std::set<std::string_view>(kSoundClipNames.begin(), kSoundClipNames.end()), singles);
  EXPECT_EQ(std::set<std::string_view>(kSoundClipNames.begin(), kSoundClipNames.end()).size(),
            kSoundClipNames.size())
      << "a name is listed twice";

  std::set<std::string_view> lists;
  for (const SoundClipList& l : kSoundClipLists) {
    lists.insert(l.base);
    EXPECT_GE(l.count, 3) << l.base;
    EXPECT_EQ(SoundVariantCount(l.base), l.count);
  }
  EXPECT_EQ(lists, (std::set<std::string_view>{"birdVoices", "gelmoLanding", "squirrelLanding"}));
  EXPECT_EQ(SoundVariantCount("city"), 0);
  EXPECT_EQ(SoundVariantName("birdVoices", 2), "birdVoices/2");
}

TEST(SoundRegistry, RegistersEveryCatalogueNameAndKeepsIdsWhenCalledAgain) {
  // Starting from an empty bank makes the count below meaningful: every catalogue name is found
  // and the total matches, so nothing else was registered.
  ClipBank::Clear();
  RegisterSounds();
  const std::vector<std::string> names = AllCatalogueNames();
  std::vector<ClipId> ids;
  for (const std::string& name : names) {
    const ClipId id = ClipBank::Find(name);
    ASSERT_NE(id, kNoClip) << name;
    ASSERT_NE(ClipBank::Get(id), nullptr);
    EXPECT_EQ(ClipBank::Get(id)->name, name);
    ids.push_back(id);
  }
  EXPECT_EQ(ClipBank::Count(), names.size()) << "clips registered outside the catalogue";

  // Keeps a copy of the samples, not a pointer to the clip. With a pointer, the comparison after
  // the second registration could end up comparing the data with itself.
  const std::vector<int16_t> firstMenu = ClipBank::Get(ClipBank::Find("mainMenuTheme"))->samples;
  RegisterSounds();
  EXPECT_EQ(ClipBank::Count(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(ClipBank::Find(names[i]), ids[i]) << names[i];
  EXPECT_EQ(ClipBank::Get(ClipBank::Find("mainMenuTheme"))->samples, firstMenu) << "not deterministic";
  ClipBank::Clear();
}

TEST_F(SoundClips, AreAudibleAndPeakWellBelowFullScale) {
  for (const ClipData& c : Clips()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.sampleRate, 44100);
    ASSERT_TRUE(c.channels == 1 || c.channels == 2);
    ASSERT_EQ(c.samples.size() % size_t(c.channels), 0u);
    ASSERT_FALSE(c.samples.empty());
    // Each channel is measured alone, so a silent or overloaded side can't hide behind the other.
    for (int ch = 0; ch < c.channels; ++ch) {
      const std::vector<double> x = Channel(c, ch);
      double peak = 0;
      for (double v : x) peak = std::max(peak, std::fabs(v));
      // A limit of 0.9 means a sample of 29490 passes and 29491 fails.
      EXPECT_LE(peak, 0.9) << "channel " << ch;
      EXPECT_GT(Rms(x), 0.03) << "channel " << ch;
    }
  }
}

TEST_F(SoundClips, EffectsAreShortOneShotsThatStartAndEndOnSilence) {
  const std::set<std::string> rapid = {"buttonClick"};  // played on every tap, like the landings
  for (const ClipData& c : Clips()) {
    if (IsLoopName(c.name)) continue;
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.loop);
    EXPECT_EQ(c.channels, 1);
    EXPECT_LE(c.LengthSeconds(), 1.2f);
    // The slash makes the search match list variants such as gelmoLanding/0. These and the button
    // click must fit in 0.2 seconds, the other one-shots in 1.2.
    if (rapid.count(c.name) || c.name.find("Landing/") != std::string::npos) {
      EXPECT_LE(c.LengthSeconds(), 0.2f);
    }
    // A one-shot that starts or stops away from zero clicks every time it plays.
    const std::vector<double> x = Channel(c, 0);
    // 0.01 of full scale is a sample value of about 327.
    EXPECT_LE(std::fabs(x.front()), 0.01);
    EXPECT_LE(std::fabs(x.back()), 0.01);
  }
}

// At the seam the loop must look like any other moment of it: the step from the last sample to
// the first no larger than the loop's ordinary steps, no offset, and no fade into or out of it.
TEST_F(SoundClips, LoopsRepeatWithoutAClickOrADipAtTheSeam) {
  for (std::string_view name : {"city", "forest", "mainMenuTheme", "gameLoop", "bossFight"}) {
    const ClipData& c = Clip(name);
    SCOPED_TRACE(std::string(name));
    EXPECT_TRUE(c.loop);
    ASSERT_EQ(c.channels, 2);
    EXPECT_GE(c.LengthSeconds(), 8.0f);
    EXPECT_LE(c.LengthSeconds(), 16.0f);
    for (int ch = 0; ch < 2; ++ch) {
      const std::vector<double> x = Channel(c, ch);
      std::vector<double> steps;
      double mean = 0;
      // Only steps inside the clip are collected; the one across the seam is left out so it can be
      // judged against them.
      for (size_t i = 0; i + 1 < x.size(); ++i) steps.push_back(std::fabs(x[i + 1] - x[i]));
      for (double v : x) mean += v;
      mean /= double(x.size());
      const double seam = std::fabs(x.front() - x.back());
      // Puts the 99th percentile in its place without a full sort. With 200 steps it is index 198.
      // Reordering the steps does no harm, as the seam was taken from the untouched samples.
      std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 99 / 100), steps.end());
      const double p99 = steps[steps.size() * 99 / 100];
      EXPECT_LE(seam, p99) << "channel " << ch;
      // A mean away from zero is a constant offset, which would be heard as a jump when the loop
      // starts or stops.
      EXPECT_LT(std::fabs(mean), 0.002) << "channel " << ch;
      const size_t edge = size_t(c.sampleRate / 20);  // 50 ms either side of the seam
      // At 44100 Hz each edge is 2205 samples. A loop that fades in or out would be far quieter
      // there than on average, so both edges must reach a fifth of the overall level.
      EXPECT_GT(Rms(x, 0, edge), 0.2 * Rms(x)) << "channel " << ch;
      EXPECT_GT(Rms(x, x.size() - edge), 0.2 * Rms(x)) << "channel " << ch;
    }
  }
}

// Nowhere in a loop, the seam included (the loop played twice over), does the sound drop out: no
// 10 ms window is all but silent (below -50 dBFS; a rest in a tune is far above that). The
// ambient beds never rest: theirs stays above a tenth of their own level.
TEST_F(SoundClips, LoopsNeverDropOutAnywhereInTheirLength) {
  for (std::string_view name : {"city", "forest", "mainMenuTheme", "gameLoop", "bossFight"}) {
    const ClipData& c = Clip(name);
    SCOPED_TRACE(std::string(name));
    for (int ch = 0; ch < 2; ++ch) {
      std::vector<double> x = Channel(c, ch);
      const double level = Rms(x);
      const size_t n = x.size(), window = size_t(c.sampleRate / 100);
      x.insert(x.end(), x.begin(), x.begin() + long(window));  // windows across the seam too
      double quietest = 1e9;
      size_t at = 0;
      double sum = 0;
      for (size_t i = 0; i < window; ++i) sum += x[i] * x[i];
      for (size_t i = 0; i < n; ++i) {
        const double rms = std::sqrt(sum / double(window));
        if (rms < quietest) quietest = rms, at = i;
        sum += x[i + window] * x[i + window] - x[i] * x[i];
      }
      const bool bed = name == "city" || name == "forest";
      EXPECT_GT(quietest, bed ? 0.1 * level : 0.003)
          << "channel " << ch << ": the 10 ms from " << double(at) / c.sampleRate << " s are all but silent";
    }
  }
}

TEST_F(SoundClips, ListVariantsSoundDifferent) {
  for (const SoundClipList& l : kSoundClipLists) {
    for (int i = 0; i < l.count; ++i) {
      for (int j = i + 1; j < l.count; ++j) {
        const std::vector<double> a = Channel(Clip(SoundVariantName(l.base, i)), 0);
        const std::vector<double> b = Channel(Clip(SoundVariantName(l.base, j)), 0);
        // The shorter variant is padded with silence, so its missing tail counts as a difference.
        std::vector<double> diff(std::max(a.size(), b.size()), 0.0);
        for (size_t k = 0; k < diff.size(); ++k)
          diff[k] = (k < a.size() ? a[k] : 0) - (k < b.size() ? b[k] : 0);
        // Identical variants give 0. A copy at 80 percent volume gives only 0.2 of the louder
        // one's level and fails too, so a mere change of volume is not enough.
        EXPECT_GT(Rms(diff), 0.3 * std::max(Rms(a), Rms(b))) << l.base << " " << i << " vs " << j;
      }
    }
  }
}

// A note that rings past the end of a loop must carry on at its start, unchanged: the loop then
// holds exactly the note's samples, split across the seam.
TEST(SoundLoopMix, WrapsATailAcrossTheSeamIntoTheStart) {
  using namespace sound;
  const Tone note{
      .length = 0.5f, .f0 = 440, .gain = 0.5f, .shape = {.attack = 0.01f, .decay = 0.2f, .release = 0.1f}};
  // The reference: the same note in a buffer of exactly its own length, with nothing to wrap
  // around.
  std::vector<float> alone(size_t(Samples(note.length)), 0.0f);
  RenderTone(note, alone, 0);

  LoopMix mix(60, 1);  // one second
  // The note starts 0.2 seconds before the loop ends and lasts 0.5, so its last 0.3 seconds must
  // land at the start of the loop.
  const int at = mix.Length() - Samples(0.2f);
  mix.AddAt(note, double(at) / kRate, -1.0f);  // hard left
  const std::vector<float>& left = mix.Left();
  double worst = 0;
  for (size_t i = 0; i < alone.size(); ++i) {
    // Maps each note sample to its place in the loop; the sample 0.2 seconds into the note falls
    // on position 0.
    const size_t pos = (size_t(at) + i) % left.size();
    worst = std::max(worst, std::fabs(double(left[pos]) - alone[i]));
  }
  EXPECT_LT(worst, 1e-6);
  // 0.1 seconds into the loop is 0.3 seconds into the note, well within the tail.
  EXPECT_GT(std::fabs(left[size_t(Samples(0.1f))]), 0.0f) << "tail missing at the start";
  // The tail ends at 0.3 seconds and the note starts again only at 0.8, so 0.5 lies in the gap and
  // must be exactly zero.
  EXPECT_EQ(left[size_t(Samples(0.5f))], 0.0f) << "tail rang longer than the note";
  for (float v : mix.Right()) ASSERT_LT(std::fabs(v), 1e-6f) << "hard-left note leaked right";
}

}  // namespace
}  // namespace gelmo
