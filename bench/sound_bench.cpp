// Start-up cost of the synthesized clips (budget: 120 ms in a Release build on one core), in
// total and per family, so a slow recipe shows up where it lives.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/clip_bank.hpp"
#include "sound/sound.hpp"
#include "sound/sound_recipes.hpp"

namespace {

void BM_RegisterSounds(benchmark::State& state) {
  for (auto _ : state) {
    gelmo::ClipBank::Clear();
    gelmo::RegisterSounds();
    benchmark::DoNotOptimize(gelmo::ClipBank::Count());
  }
  double seconds = 0;
  for (uint32_t id = 1; id <= gelmo::ClipBank::Count(); ++id) seconds += gelmo::ClipBank::Length(id);
  state.counters["clips"] = double(gelmo::ClipBank::Count());
  state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_RegisterSounds)->Unit(benchmark::kMillisecond)->MinTime(1.0);

template <void (*Family)(std::vector<gelmo::ClipData>&)>
void BM_Family(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<gelmo::ClipData> clips;
    Family(clips);
    benchmark::DoNotOptimize(clips.data());
  }
}
BENCHMARK(BM_Family<gelmo::sound::AddPlayerEffects>)->Name("BM_PlayerEffects")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Family<gelmo::sound::AddCreatureEffects>)
    ->Name("BM_CreatureEffects")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Family<gelmo::sound::AddAmbience>)->Name("BM_Ambience")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Family<gelmo::sound::AddMusic>)->Name("BM_Music")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
