#include "app/Headless.h"

#include <iostream>

#include "app/Bot.h"
#include "app/GameScene.h"
#include "app/PlatformBundle.h"
#include "core/GameState.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/sdl/Screenshot.h"

namespace {

// The headless frame is the reference portrait screen, so a screenshot shows what a phone would.
constexpr platform::Screen kHeadlessScreen{1125, 2436};

}  // namespace

int RunHeadless(const CommandLine& options, PlatformBundle& bundle) {
  platform::Scene scene(bundle.platform(), kHeadlessScreen);
  BuildGameScene(scene);
  if (options.bot) AddBot(scene);
  return PlayHeadless(scene, options, bundle.resources(), bundle.log(), bundle.savePath());
}

int PlayHeadless(platform::Scene& scene, const CommandLine& options, platform::Resources& resources, platform::Log& log,
                 const std::filesystem::path& savePath) {
  // Without a screenshot nothing ever draws this scene: what only the eye would see is skipped.
  scene.SetDrawn(!options.screenshot.empty());
  scene.RunStartSteps();
  scene.RunFor(options.seconds);
  scene.Quit();

  if (!options.screenshot.empty()) {
    if (!platform::WritePlayerScreenshot(scene, resources, log, options.screenshot, savePath)) return 1;
    log.Tell("screenshot: " + options.screenshot);
  }

  // The last line of standard output: what the run achieved, for scripts and tests to read.
  if (GameState::current != nullptr) std::cout << GameState::current->SummaryJson(options.seconds) << std::endl;
  return 0;
}
