#pragma once

#include <string>

#include "ui/ConfirmDialog.h"

namespace platform {
class Scene;
}  // namespace platform
class SaveTransfer;

/// Builds the confirm dialog (`ConfirmDialog`) on a top-level canvas of its own, so that it is
/// drawn above the dismiss overlay and every panel and modal of the game's canvas (what it was
/// asked from stays visible under its shade). Call it after the game's canvas and before the
/// toast, so a message about the answer reads above it.
void BuildConfirmDialog(platform::Scene& scene);

/// The question before the save in `fileName` (in the save's folder) replaces the game.
ConfirmDialog::Question ImportQuestion(const std::string& fileName);

/// The settings' "Import save": with a file waiting to be imported, asks first (the game being
/// played is replaced), then imports; without one, the import itself tells the player where to
/// put it, and there is nothing to ask.
void AskBeforeImport(SaveTransfer& transfer);
