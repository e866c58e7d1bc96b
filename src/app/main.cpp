#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "app/Bot.h"
#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/Headless.h"
#include "app/PlatformBundle.h"
#include "app/RequiredComponents.h"
#include "app/Window.h"
#include "platform/Scene.h"
#include "platform/sdl/Screenshot.h"

namespace {

std::filesystem::path ExecutableDir() {
  char* base = SDL_GetBasePath();
  if (base == nullptr) return std::filesystem::current_path();
  std::filesystem::path dir(base);
  SDL_free(base);
  return dir;
}

int RunWindowed(const CommandLine& options) {
  Window window;
  PlatformBundle bundle(options, PlatformBundle::Mode::Window, ExecutableDir());
  platform::Scene scene(bundle.platform(), window.ViewportScreen());
  BuildGameScene(scene);
  if (options.bot) AddBot(scene);
  const int code = window.Run(scene);
  if (!options.screenshot.empty()) {
    platform::WritePlayerScreenshot(scene, bundle.resources(), bundle.log(), options.screenshot, bundle.savePath());
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
  if (parsed.exitCode) return *parsed.exitCode;
  const CommandLine& options = parsed.options;

  const bool noDisplay = !options.headless && !Window::Available();
  try {
    if (options.headless || noDisplay) {
      PlatformBundle bundle(options, PlatformBundle::Mode::Headless, ExecutableDir());
      if (noDisplay) {
        bundle.log().Tell("No display found: playing headless instead (use --screenshot to see the last frame).");
      }
      return RunHeadless(options, bundle);
    }
    return RunWindowed(options);
  } catch (const MissingComponentError& error) {
    // The check has told the player through the log; under --quiet the terminal shows nothing,
    // and the reason a game will not start must be seen either way.
    if (options.quiet) std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
