#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// What the player (or a script) asked for on the command line.
struct CommandLine {
  /// The longest headless run: ten years of game time (of 365 days). Longer is surely a slip, and
  /// its step count would no longer be counted exactly.
  static constexpr double kMaxSeconds = 315'360'000.0;

  bool headless = false;
  double seconds = 60.0;                  ///< game time a headless run plays, 0 to kMaxSeconds
  std::optional<std::int64_t> startTime;  ///< Unix seconds the headless clock starts at; none: now
  std::optional<std::int64_t> away;       ///< the headless clock starts this long after the last save
  std::string screenshot;                 ///< PNG of the last frame, when not empty
  std::string savePath;                   ///< the save file; empty: the user's data folder
  std::string assetsPath;                 ///< the assets folder; empty: found automatically
  std::string logPath;                    ///< the full log; empty: beside the save
  std::optional<std::uint64_t> seed;      ///< random seed; none: from the clock
  bool quiet = false;                     ///< nothing on stderr
  bool verbose = false;                   ///< the full log on stderr, not only the player's lines
  bool bot = false;                       ///< the computer plays (headless or in the window)
  std::string exportSavePath;             ///< copy the save to this file and stop, when not empty
  std::string importSavePath;             ///< replace the save with this file and stop, when not empty
  std::string csvPath;                    ///< the balance table of a headless bot run, when not empty
  std::string plotPath;                   ///< the balance plot (PNG) of that table, when not empty
};

/// Parses the arguments. Returns the options, or an exit code when the program should stop at
/// once (after --help, --version or a usage error, whose message it has printed).
struct ParsedCommandLine {
  CommandLine options;
  std::optional<int> exitCode;
};
ParsedCommandLine ParseCommandLine(int argc, char** argv);
