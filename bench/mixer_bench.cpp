// The game's own mixer filling one audio callback (1024 stereo frames, 23 ms of sound at
// 44100 Hz): the music loop alone, with a handful of one-shots over it, and with every voice
// of the one-shot pool sounding.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/sdl/core_mixer.hpp"

namespace {

using gelmo::CoreMixer;

void BM_MixOneCallback(benchmark::State& state) {
  const int oneShots = int(state.range(0));
  std::vector<int16_t> music(44100 * 2 * 8), effect(44100 * 2);
  for (size_t i = 0; i < music.size(); ++i) music[i] = int16_t((i * 37) % 20000 - 10000);
  for (size_t i = 0; i < effect.size(); ++i) effect[i] = int16_t((i * 91) % 16000 - 8000);
  CoreMixer mixer;
  mixer.SetClip(1, music.data(), music.size() / 2);
  mixer.SetClip(2, effect.data(), effect.size() / 2);
  // The channels of a run: music, ambience, effects and a few more players, mostly quiet.
  std::vector<int> channels;
  for (int i = 0; i < 8; ++i) channels.push_back(mixer.CreateChannel());
  mixer.SetVolume(channels[0], 0.6f, false);
  mixer.Play(channels[0], 1, true);
  std::vector<int16_t> out(1024 * 2);
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 1; i < 8; ++i) mixer.Stop(channels[size_t(i)]);
    for (int i = 0; i < oneShots; ++i) mixer.PlayOnce(channels[size_t(1 + i % 7)], 2, 0.8f);
    state.ResumeTiming();
    mixer.Mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["voices"] = double(1 + oneShots);
}
BENCHMARK(BM_MixOneCallback)->Arg(0)->Arg(8)->Arg(CoreMixer::kMaxOneShots)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
