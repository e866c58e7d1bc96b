#include "app/Headless.h"

#include <iostream>

#include "app/GameScene.h"
#include "app/PlatformBundle.h"
#include "core/GameState.h"
#include "platform/Scene.h"
#include "platform/sdl/Screenshot.h"

namespace {

// The headless frame is the reference portrait screen, so a screenshot shows what a phone would.
constexpr platform::Screen kHeadlessScreen{1125, 2436};

}  // namespace

int RunHeadless(const CommandLine& options, PlatformBundle& bundle) {
  platform::Scene scene(bundle.platform(), kHeadlessScreen);
  BuildGameScene(scene);

  scene.RunFor(options.seconds);
  scene.Quit();

  if (!options.screenshot.empty()) {
    if (!platform::WriteScreenshot(scene, bundle.resources(), bundle.log(), options.screenshot, kHeadlessScreen.width,
                                   kHeadlessScreen.height)) {
      return 1;
    }
    bundle.log().Line("screenshot: " + options.screenshot);
  }

  // The last line of standard output: what the run achieved, for scripts and tests to read.
  if (GameState::current != nullptr) std::cout << GameState::current->SummaryJson(options.seconds) << std::endl;
  return 0;
}
