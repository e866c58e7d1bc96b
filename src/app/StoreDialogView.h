#pragma once

namespace platform {
class Scene;
}  // namespace platform

/// Builds the store's confirm dialog on a top-level canvas of its own, so that it is drawn above
/// the dismiss overlay and every panel and modal of the game's canvas (the shop it was opened from
/// stays visible under its shade). It shows whenever the platform's store asks the player to
/// confirm a purchase: the product, its price, and "Buy" and "Cancel"; Esc cancels. Call it after
/// the game's canvas and before the toast, so a message about the purchase reads above it.
void BuildStoreDialog(platform::Scene& scene);
