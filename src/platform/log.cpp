#include "platform/log.hpp"

#include <cstdio>
#include <mutex>

namespace gelmo {
namespace {
std::vector<std::string>& Store() {
  static std::vector<std::string> lines;
  return lines;
}
bool g_echo = true;
std::mutex g_mutex;  // a system callback on another thread may log too
constexpr size_t kMaxLines = 4096;
}  // namespace

void Debug::Log(std::string_view line) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& lines = Store();
  if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
  lines.emplace_back(line);
  if (g_echo) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
}

const std::vector<std::string>& Debug::Lines() { return Store(); }

bool Debug::Contains(std::string_view fragment) {
  for (const auto& l : Store())
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

void Debug::Clear() { Store().clear(); }
void Debug::SetEcho(bool echo) { g_echo = echo; }

}  // namespace gelmo
