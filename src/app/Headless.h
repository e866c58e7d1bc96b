#pragma once

#include <filesystem>

#include "app/CommandLine.h"

class PlatformBundle;

namespace platform {
class Log;
class Resources;
class Scene;
}  // namespace platform

/// Plays the game with no window: the requested seconds of game time as fast as the machine
/// allows, on the simulated clock; then writes the screenshot if one was asked for.
int RunHeadless(const CommandLine& options, PlatformBundle& bundle);

/// The play of `RunHeadless` on a built scene: the start steps first (so even a run of 0 seconds
/// shows the first level and the header's values), then the seconds, the quit, the screenshot,
/// the balance table and plot of the scene's `BalanceRecorder` (for --csv and --plot) and, as the
/// last line of standard output, the summary. Returns the exit code: 1 when the screenshot, table
/// or plot was not written (among others, when it would have written over `savePath`; a table or
/// plot named so, or in a folder that is not there, is refused before anything is played).
int PlayHeadless(platform::Scene& scene, const CommandLine& options, platform::Resources& resources, platform::Log& log,
                 const std::filesystem::path& savePath);
