#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Bot.h"
#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/Headless.h"
#include "app/PlatformBundle.h"
#include "app/RequiredComponents.h"
#include "app/Window.h"
#include "platform/SaveLock.h"
#include "platform/SaveStore.h"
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

/// Whether another copy of the game holds the save; it has been told (--quiet: printed here, as
/// the reason the game stops must be seen), and in a window also shown in a message box.
bool SaveHeldElsewhere(PlatformBundle& bundle, const CommandLine& options, bool window) {
  if (!bundle.platform().saveStore->inUseByAnotherCopy()) return false;
  const std::string message = platform::InUseMessage(bundle.savePath());
  if (options.quiet) std::fprintf(stderr, "%s\n", message.c_str());
  if (window) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Pelloquay", message.c_str(), nullptr);
  return true;
}

/// --export-save and --import-save act on the save and stop without playing: 0 when done.
int TransferSave(const CommandLine& options) {
  platform::Log log;
  log.SetTerminal(options.quiet     ? platform::Log::Terminal::Nothing
                  : options.verbose ? platform::Log::Terminal::Everything
                                    : platform::Log::Terminal::PlayerLines);
  const std::filesystem::path save = PlatformBundle::SavePathFor(options);
  const auto store = platform::SaveStore::Open(save, log);
  if (store->inUseByAnotherCopy()) return 1;  // told by the store
  if (!store->savesToFile()) {
    log.TellWarning("Nothing was exported or imported: the save " + save.string() + " cannot be used");
    return 1;
  }
  if (!options.exportSavePath.empty()) {
    if (!store->ExportTo(options.exportSavePath)) return 1;
    log.Tell("Exported the save " + save.string() + " to " + options.exportSavePath);
    return 0;
  }
  if (!store->ImportFrom(options.importSavePath)) return 1;
  log.Tell("Imported " + options.importSavePath + " into the save " + save.string() +
           " (the save it replaced is kept as " + save.string() + ".backup-1)");
  return 0;
}

int RunWindowed(const CommandLine& options) {
  Window window;
  PlatformBundle bundle(options, PlatformBundle::Mode::Window, ExecutableDir());
  if (SaveHeldElsewhere(bundle, options, true)) return 1;
  // A scene that asks for a restart (a save imported under it) is replaced by a new game, which
  // loads what is in the save now.
  for (;;) {
    platform::Scene scene(bundle.platform(), window.ViewportScreen());
    BuildGameScene(scene);
    if (options.bot) AddBot(scene);
    const int code = window.Run(scene);
    if (code == Window::kRestart) continue;
    if (!options.screenshot.empty()) {
      platform::WritePlayerScreenshot(scene, bundle.resources(), bundle.log(), options.screenshot, bundle.savePath());
    }
    return code;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
  if (parsed.exitCode) return *parsed.exitCode;
  const CommandLine& options = parsed.options;
  if (!options.exportSavePath.empty() || !options.importSavePath.empty()) return TransferSave(options);

  const bool noDisplay = !options.headless && !Window::Available();
  try {
    if (options.headless || noDisplay) {
      PlatformBundle bundle(options, PlatformBundle::Mode::Headless, ExecutableDir());
      if (noDisplay) {
        bundle.log().Tell("No display found: playing headless instead (use --screenshot to see the last frame).");
      }
      if (SaveHeldElsewhere(bundle, options, false)) return 1;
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
