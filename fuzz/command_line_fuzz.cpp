// The command line parser on arbitrary arguments (the bytes split at NUL): it runs, shows help
// or the version, or refuses with one short line holding no raw control byte, exit code 2.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gelmo;
  std::vector<std::string> args{"gelmo"};
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (!current.empty()) args.push_back(current);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  CommandLineResult r = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  if (r.kind == CommandLineResult::Kind::Error) {
    if (r.ExitCode() != 2 || r.text.size() > 400) std::abort();
    for (char c : r.text)
      if (static_cast<unsigned char>(c) < 0x20) std::abort();
  }
  return 0;
}
