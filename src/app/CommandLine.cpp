#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
  ParsedCommandLine parsed;
  CommandLine& options = parsed.options;
  CLI::App app{"Pelloquay: an idle brick-breaker. Balls bounce by themselves and break pixel-art levels for money."};

  app.set_version_flag("--version", std::string("pelloquay ") + PELLOQUAY_VERSION);
  app.add_flag("--headless", options.headless, "Play with no window, on a simulated clock, as fast as possible");
  app.add_option("--seconds", options.seconds, "Seconds of game time a headless run plays")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file (works with no display)");
  app.add_option("--save", options.savePath, "The save file (default: the user's data folder)");
  app.add_option("--assets", options.assetsPath, "The assets folder (default: found beside the program)");
  app.add_option("--log", options.logPath, "Also write the log to this file");
  app.add_option("--seed", options.seed, "Random seed, for a repeatable run");
  app.add_flag("--quiet", options.quiet, "No log lines on standard error");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    parsed.exitCode = app.exit(error);
  }
  return parsed;
}
