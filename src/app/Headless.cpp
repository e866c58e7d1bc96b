#include "app/Headless.h"

#include "app/PlatformBundle.h"
#include "app/SmokeScene.h"
#include "platform/Scene.h"
#include "platform/sdl/Screenshot.h"

namespace {

// The headless frame is the reference portrait screen, so a screenshot shows what a phone would.
constexpr platform::Screen kHeadlessScreen{1125, 2436};

}  // namespace

int RunHeadless(const CommandLine& options, PlatformBundle& bundle) {
  platform::Scene scene(bundle.platform(), kHeadlessScreen);
  BuildSmokeScene(scene);

  scene.RunFor(options.seconds);
  scene.Quit();

  if (!options.screenshot.empty()) {
    if (!platform::WriteScreenshot(scene, bundle.resources(), bundle.log(), options.screenshot, kHeadlessScreen.width,
                                   kHeadlessScreen.height)) {
      return 1;
    }
    bundle.log().Line("screenshot: " + options.screenshot);
  }
  return 0;
}
