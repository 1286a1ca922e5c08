// The replay reader on arbitrary bytes: it must answer with a replay or one line, never read
// past what it was given, and a replay it accepts must walk its records to the end without a
// damaged one, and what it writes back must read back and write the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "replay/replay.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  gelmo::ReplayRead read = gelmo::ReadReplay(bytes);
  if (!read) {
    if (read.error.empty() || read.error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  gelmo::ReplayRecords records(read.replay->input);
  gelmo::ReplayRecord r;
  while (records.Next(r)) {
  }
  if (!records.error().empty()) std::abort();
  const std::vector<uint8_t> again = gelmo::WriteReplay(*read.replay);
  gelmo::ReplayRead back = gelmo::ReadReplay(again);
  if (!back || gelmo::WriteReplay(*back.replay) != again) std::abort();
  return 0;
}
