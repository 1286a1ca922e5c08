// The input script parser on arbitrary bytes: a script is parsed or refused with one short line
// holding no raw control byte, and a parsed script feeds a headless app without trouble.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/input_script.hpp"
#include "platform/app.hpp"
#include "platform/headless/headless.hpp"
#include "platform/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gelmo;
  static bool quiet = (Log::SetEcho(false), true);
  (void)quiet;
  InputScript script;
  auto error =
      InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", script);
  if (error) {
    if (error->size() > 400) std::abort();
    for (char c : *error)
      if (static_cast<unsigned char>(c) < 0x20) std::abort();
    return 0;
  }
  static HeadlessPlatform platform;
  static App app(platform.services());
  double now = 0;
  for (int frame = 0; frame < 8 && !script.finished(); ++frame) {
    script.Feed(now, *platform.input.tracker(), app.world(), 540, 960);
    platform.input.tracker()->BeginFrame();
    now += 1e6;
  }
  return 0;
}
