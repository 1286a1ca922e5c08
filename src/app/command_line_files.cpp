/*
 * Looks at paths named on the command line before they are opened and returns the first complaint
 * as one line. Both helpers take an empty path to mean that the flag was not given, and
 * CheckCommandLineFiles adds the program name and the pointer to --help.
 */
#include "app/command_line_files.hpp"

#include "platform/files.hpp"
#include "platform/quote.hpp"

namespace gelmo {
namespace {

std::optional<std::string> CheckInput(const char* flag, const std::string& path) {
  if (path.empty()) return std::nullopt;
  if (Files::KindBehind(path) == Files::Kind::Regular) return std::nullopt;
  const std::string what =
      Files::KindAt(path) == Files::Kind::Missing ? "no such file" : Files::DescribeKind(path);
  return std::string(flag) + " wants a regular file, got " + QuoteBytes(path, 160) + " (" + what + ")";
}

std::optional<std::string> CheckOutput(const char* flag, const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::string error;
  if (Files::CheckOutput(path, &error)) return std::nullopt;
  return std::string(flag) + ": " + error;
}

}  // namespace

std::optional<std::string> CheckCommandLineFiles(const CommandLineOptions& o) {
  // The list is built before the loop starts, so all five checks run; the first complaint in this
  // order is returned.
  for (auto check : {CheckInput("--data", o.dataPath), CheckInput("--input", o.inputPath),
                     CheckOutput("--screenshot", o.screenshotPath),
                     CheckOutput("--art-sheet", o.artSheetPath), CheckOutput("--trace", o.tracePath)})
    if (check) return "gelmo: " + *check + " (see --help)";
  return std::nullopt;
}

}  // namespace gelmo
