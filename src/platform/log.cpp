/*
 * Collects log lines in memory, copies them to an optional file and echoes chosen ones to a sink
 * or stderr. Line judges by wording whether it has a warning while Warning says so outright; both
 * end in Write, which stores, files and echoes under one mutex. Lines hands out the live store
 * without that lock.
 */
#include "platform/log.hpp"

#include <cstdio>
#include <mutex>

namespace gelmo {
namespace {
// Built on first use, so a line logged during static initialisation already finds its store.
std::vector<std::string>& Store() {
  static std::vector<std::string> lines;
  return lines;
}
bool g_echo = true;
bool g_verbose = false;
bool g_subsystemsOnly = false;
Log::Sink g_sink = nullptr;
std::FILE* g_file = nullptr;
bool g_fileFailed = false;
std::mutex g_mutex;  // a system callback on another thread may log too
constexpr size_t kMaxLines = 4096;
// "store: ...", "routine: ...": a lower-case word followed by a colon.
bool HasSubsystemPrefix(std::string_view line) {
  // The colon must directly follow the word: "store: x" passes, while "Store: x", "sound device:
  // x" and ": x" do not.
  size_t i = 0;
  while (i < line.size() && line[i] >= 'a' && line[i] <= 'z') ++i;
  return i > 0 && i < line.size() && line[i] == ':';
}
}  // namespace

bool Log::IsWarning(std::string_view line) {
  if (!HasSubsystemPrefix(line)) return false;
  for (std::string_view word : {"cannot", "could not", "failed", "refused", "no sound device", "damaged",
                                "not started", "can't", "exception"})
    if (line.find(word) != std::string_view::npos) return true;
  return false;
}

void Log::Line(std::string_view line) {
  Write(line, IsWarning(line));
}
void Log::Warning(std::string_view line) {
  Write(line, true);
}

void Log::Write(std::string_view line, bool warning) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& lines = Store();
  // Dropping half at once saves shifting the whole store for every line: 4096 lines become 2048,
  // and the new one makes 2049.
  if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
  lines.emplace_back(line);
  if (g_file) {
    bool ok = std::fwrite(line.data(), 1, line.size(), g_file) == line.size();
    // ok comes last so that the newline is written even after a short write.
    ok = std::fputc('\n', g_file) != EOF && ok;
    ok = std::fflush(g_file) == 0 && ok;
    if (!ok) g_fileFailed = true;
  }
  const bool echoed = warning || (g_verbose && (!g_subsystemsOnly || HasSubsystemPrefix(line)));
  if (g_echo && echoed) {
    if (g_sink) {
      // Runs with the mutex held, and it is not recursive, so a sink must not log through this
      // class.
      g_sink(line, warning);
    } else {
      std::fwrite(line.data(), 1, line.size(), stderr);
      std::fputc('\n', stderr);
    }
  }
}

const std::vector<std::string>& Log::Lines() {
  return Store();
}

bool Log::Contains(std::string_view fragment) {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (const auto& l : Store())
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

void Log::Clear() {
  std::lock_guard<std::mutex> lock(g_mutex);
  Store().clear();
}
void Log::SetEcho(bool echo) {
  g_echo = echo;
}
void Log::SetVerbose(bool verbose) {
  g_verbose = verbose;
}
void Log::SetEchoSubsystemsOnly(bool only) {
  g_subsystemsOnly = only;
}
void Log::SetSink(Sink sink) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_sink = sink;
}

void Log::SetFile(std::FILE* file) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (file) g_fileFailed = false;  // a new file starts clean; detaching keeps the verdict
  g_file = file;
}

bool Log::FileFailed() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_fileFailed;
}

}  // namespace gelmo
