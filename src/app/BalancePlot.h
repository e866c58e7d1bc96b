#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {
class Log;
}

/// How the balance plot is drawn: by a Python script (matplotlib) run as a child process with an
/// argument vector, no shell. Python and matplotlib are optional: only balance work needs them
/// (`scripts/install-deps.sh plot`), so the game builds and its tests run without.
struct BalancePlotter {
  std::string interpreter = "python3";  ///< looked up on the PATH
  std::filesystem::path script = DefaultScript();
  bool quiet = false;  ///< the script's complaints stay off standard error too

  /// tools/plot_balance.py in the source tree the game was built from.
  static std::filesystem::path DefaultScript();
};

/// Draws the CSV tables into one PNG and waits for it. The script's standard output is dropped,
/// so the run's summary stays the last line of the game's. False, with the reason in the log (no
/// Python, no script, no matplotlib, a failed drawing), when the PNG was not written.
bool DrawBalancePlot(const BalancePlotter& plotter, const std::vector<std::filesystem::path>& csvFiles,
                     const std::filesystem::path& png, platform::Log& log);
