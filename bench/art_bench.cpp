// How long drawing every sprite takes at start-up (budget: 150 ms on one core, Release), and
// what the art sheet and its PNG cost for the tool.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "art/art.hpp"
#include "platform/sdl/sdl_png.hpp"

namespace {

void BM_RegisterArt(benchmark::State& state) {
  for (auto _ : state) {
    gelmo::Sprites::Clear();
    gelmo::RegisterArt();
    benchmark::DoNotOptimize(gelmo::Sprites::Count());
  }
  state.counters["sprites"] = double(gelmo::Sprites::Count());
}
BENCHMARK(BM_RegisterArt)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WriteSheetPng(benchmark::State& state) {
  gelmo::Sprites::Clear();
  gelmo::RegisterArt();
  gelmo::Image sheet = gelmo::ComposeArtSheet();
  size_t bytes = 0;
  const std::string path = "/tmp/gelmo_art_bench_sheet.png";
  for (auto _ : state) {
    gelmo::SavePng(sheet, path, nullptr);
    bytes = size_t(std::filesystem::file_size(path));
  }
  std::filesystem::remove(path);
  state.counters["png_bytes"] = double(bytes);
  state.counters["raw_bytes"] = double(sheet.pixels.size() * 4);
}
BENCHMARK(BM_WriteSheetPng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
