// Start-up cost of the content the game makes for itself: every sprite drawn and every clip
// synthesized. The budget for both together is 300 ms.
#include <benchmark/benchmark.h>

#include "art/art.hpp"
#include "platform/clip_bank.hpp"
#include "platform/sprite.hpp"
#include "scenes/content.hpp"
#include "sound/sound.hpp"

namespace {

// What the game does at start-up (art and sound on two threads).
void BM_StartupContent(benchmark::State& state) {
  for (auto _ : state) {
    gelmo::Sprites::Clear();
    gelmo::ClipBank::Clear();
    gelmo::BuildContent();
    benchmark::DoNotOptimize(gelmo::Sprites::Count() + gelmo::ClipBank::Count());
  }
  state.counters["sprites"] = double(gelmo::Sprites::Count());
  state.counters["clips"] = double(gelmo::ClipBank::Count());
}
BENCHMARK(BM_StartupContent)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ArtOnly(benchmark::State& state) {
  for (auto _ : state) {
    gelmo::Sprites::Clear();
    gelmo::RegisterArt();
  }
}
BENCHMARK(BM_ArtOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SoundOnly(benchmark::State& state) {
  for (auto _ : state) {
    gelmo::ClipBank::Clear();
    gelmo::RegisterSounds();
  }
}
BENCHMARK(BM_SoundOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
