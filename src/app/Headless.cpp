#include "app/Headless.h"

#include <iostream>

#include "app/BalancePlot.h"
#include "app/BalanceRecorder.h"
#include "app/Bot.h"
#include "app/GameScene.h"
#include "app/PlatformBundle.h"
#include "core/GameState.h"
#include "platform/Log.h"
#include "platform/SavePaths.h"
#include "platform/Scene.h"
#include "platform/sdl/Screenshot.h"

namespace {

// The headless frame is the reference portrait screen, so a screenshot shows what a phone would.
constexpr platform::Screen kHeadlessScreen{1125, 2436};

/// Whether --csv or --plot names the save or a file beside it, or a folder that is not there
/// (told). Checked before the run, so a long simulation is not played for nothing.
bool BalanceFilesRefused(const CommandLine& options, const std::filesystem::path& savePath, platform::Log& log) {
  for (const std::string* file : {&options.csvPath, &options.plotPath}) {
    if (file->empty()) continue;
    if (platform::NamesSaveFile(*file, savePath)) {
      log.TellWarning("Not played: " + *file + " is the save " + savePath.string() +
                      " or a file kept beside it; name other files for --csv and --plot");
      return true;
    }
    const std::filesystem::path folder = std::filesystem::path(*file).parent_path();
    std::error_code ignored;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ignored)) {
      log.TellWarning("Not played: the folder " + folder.string() + " of " + *file + " does not exist");
      return true;
    }
  }
  return false;
}

/// The table of the recorder in the scene, and its plot when one was asked for. False when either
/// was asked for and not written.
bool WriteBalanceFiles(const platform::Scene& scene, const CommandLine& options, platform::Log& log,
                       const std::filesystem::path& savePath) {
  if (options.csvPath.empty()) return true;
  BalanceRecorder* recorder = scene.FindComponent<BalanceRecorder>();
  if (recorder == nullptr) {
    log.TellWarning("Balance table not written: the run had no recorder");
    return false;
  }
  recorder->Finish();
  if (!WriteBalanceCsv(recorder->rows(), options.csvPath, savePath, log)) return false;
  log.Tell("balance table: " + options.csvPath);
  if (options.plotPath.empty()) return true;

  BalancePlotter plotter;
  plotter.quiet = options.quiet;
  if (!DrawBalancePlot(plotter, {options.csvPath}, options.plotPath, log)) return false;
  log.Tell("balance plot: " + options.plotPath);
  return true;
}

}  // namespace

int RunHeadless(const CommandLine& options, PlatformBundle& bundle) {
  platform::Scene scene(bundle.platform(), kHeadlessScreen);
  BuildGameScene(scene);
  if (options.bot) AddBot(scene);
  if (!options.csvPath.empty()) AddBalanceRecorder(scene);
  return PlayHeadless(scene, options, bundle.resources(), bundle.log(), bundle.savePath());
}

int PlayHeadless(platform::Scene& scene, const CommandLine& options, platform::Resources& resources, platform::Log& log,
                 const std::filesystem::path& savePath) {
  if (BalanceFilesRefused(options, savePath, log)) return 1;
  // Without a screenshot nothing ever draws this scene: what only the eye would see is skipped.
  scene.SetDrawn(!options.screenshot.empty());
  scene.RunStartSteps();
  scene.RunFor(options.seconds);

  // The picture is the last frame played, so it is taken before the quit: quitting settles what
  // is still open (offline earnings on their panel are paid and the panel closes), a state no
  // player ever sees as a frame.
  const bool shot = options.screenshot.empty() ||
                    platform::WritePlayerScreenshot(scene, resources, log, options.screenshot, savePath);
  scene.Quit();
  if (!shot) return 1;
  if (!options.screenshot.empty()) log.Tell("screenshot: " + options.screenshot);
  if (!WriteBalanceFiles(scene, options, log, savePath)) return 1;

  // The last line of standard output: what the run achieved, for scripts and tests to read.
  if (GameState::current != nullptr) std::cout << GameState::current->SummaryJson(options.seconds) << std::endl;
  return 0;
}
