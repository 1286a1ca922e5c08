/*
 * Moves encoded replays between memory and disk and leaves the meaning of the bytes to the replay
 * format code. Both directions look at the path with stat before opening anything, and report
 * failure as false plus one line naming the path, if the caller gave a string for it.
 */
#include "replay/replay_files.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/quote.hpp"

namespace gelmo {

bool ReadReplayFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = EscapeBytes(path) + ": " + why;
    return false;
  };
  struct stat st {};
  if (stat(path.c_str(), &st) != 0)
    return fail(std::string("cannot read the replay (") + std::strerror(errno) + ")");
  if (!S_ISREG(st.st_mode)) return fail("not a replay: not a regular file");
  if (uint64_t(st.st_size) > kMaxReplayBytes) return fail("not a replay: larger than any replay");
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return fail(std::string("cannot read the replay (") + std::strerror(errno) + ")");
  // Sized from stat, then trimmed to what fread delivered, so a file that shrank in between gives
  // fewer bytes and no zero padding.
  bytes.assign(size_t(st.st_size), 0);
  const size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), f);
  const bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) return fail("cannot read the replay");
  bytes.resize(got);
  return true;
}

bool WriteReplayFile(const std::string& path, const Replay& replay, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = EscapeBytes(path) + ": " + why;
    return false;
  };
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return fail("cannot write a replay over something that is not a file");
  const std::vector<uint8_t> bytes = WriteReplay(replay);
  const std::string part = path + ".part";
  std::FILE* f = std::fopen(part.c_str(), "wb");
  if (!f) return fail(std::string("cannot write the replay (") + std::strerror(errno) + ")");
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // A full disk may show only when buffered bytes are flushed or closed. Each call stands left of
  // the && so that it runs even after an earlier failure; otherwise the file could stay open.
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(part.c_str(), path.c_str()) != 0) {
    std::remove(part.c_str());
    return fail("cannot write the replay completely");
  }
  return true;
}

std::string RecordedRunPath(const std::string& base, int n) {
  return n <= 1 ? base : base + "." + std::to_string(n);
}

}  // namespace gelmo
