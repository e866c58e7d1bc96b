/*
 * Turns raw bytes into an argument list, runs the program's command line parser on it and checks
 * that the accepted options keep to their limits and allowed combinations. A parse that ends with
 * an exit code skips that check; otherwise the first broken rule found becomes the outcome's text.
 */
#include "inputs/CommandLineInput.h"

#include <cmath>
#include <vector>

namespace {

// A NUL ends an argument, so "a\0\0b" gives "a", "" and "b". A trailing NUL adds no empty
// argument, and empty input gives no arguments.
std::vector<std::string> SplitAtNul(std::string_view bytes) {
  std::vector<std::string> arguments;
  std::size_t start = 0;
  for (std::size_t at = bytes.find('\0'); at != std::string_view::npos; at = bytes.find('\0', start)) {
    arguments.emplace_back(bytes.substr(start, at - start));
    start = at + 1;
  }
  if (start < bytes.size()) arguments.emplace_back(bytes.substr(start));
  return arguments;
}

std::optional<std::string> BrokenRule(const CommandLine& options) {
  // NaN would pass both range comparisons, hence the separate finite test.
  if (!std::isfinite(options.seconds) || options.seconds < 0.0 || options.seconds > CommandLine::kMaxSeconds)
    return "--seconds out of range";
  if (options.away && (*options.away < 0 || static_cast<double>(*options.away) > CommandLine::kMaxSeconds))
    return "--away out of range";
  if (options.startTime && *options.startTime < 0) return "--start-time before 1970";
  if (options.away && options.startTime) return "--away with --start-time";
  if (options.quiet && options.verbose) return "--quiet with --verbose";
  if (!options.exportSavePath.empty() && !options.importSavePath.empty()) return "--export-save with --import-save";
  if (!options.csvPath.empty() && !(options.headless && options.bot)) return "--csv without --headless --bot";
  if (!options.plotPath.empty() && options.csvPath.empty()) return "--plot without --csv";
  return std::nullopt;
}

}  // namespace

CommandLineOutcome ParseArgumentBytes(std::string_view bytes) {
  std::vector<std::string> arguments = SplitAtNul(bytes);
  std::string program = "pelloquay";
  // argv as main gets it: the program's name first, a null pointer last.
  std::vector<char*> argv{program.data()};
  // The pointers aim into the strings' own storage, so `arguments` must not grow or be destroyed
  // before the parse returns.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  CommandLineOutcome outcome;
  // The count leaves out the closing null: two arguments make four entries and a count of 3.
  outcome.parsed = ParseCommandLine(static_cast<int>(argv.size() - 1), argv.data());
  if (!outcome.parsed.exitCode) outcome.brokenRule = BrokenRule(outcome.parsed.options);
  return outcome;
}
