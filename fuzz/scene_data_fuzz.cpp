// The scene data loader on arbitrary bytes: any document is loaded or refused with one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/scene_data.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto loaded = gelmo::ParseSceneData(std::string(reinterpret_cast<const char*>(data), size), "fuzz", &error);
  if (!loaded && (error.empty() || error.find('\n') != std::string::npos)) std::abort();
  return 0;
}
