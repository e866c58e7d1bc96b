#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// What the player (or a script) asked for on the command line.
struct CommandLine {
  bool headless = false;
  double seconds = 60.0;              ///< game time a headless run plays
  std::string screenshot;             ///< PNG of the last frame, when not empty
  std::string savePath;               ///< the save file; empty: the user's data folder
  std::string assetsPath;             ///< the assets folder; empty: found automatically
  std::string logPath;                ///< also write the log here
  std::optional<std::uint64_t> seed;  ///< random seed; none: from the clock
  bool quiet = false;                 ///< no log lines on stderr
};

/// Parses the arguments. Returns the options, or an exit code when the program should stop at
/// once (after --help, --version or a usage error, whose message it has printed).
struct ParsedCommandLine {
  CommandLine options;
  std::optional<int> exitCode;
};
ParsedCommandLine ParseCommandLine(int argc, char** argv);
