#pragma once

namespace platform {
class GameObject;
class Scene;
}  // namespace platform
class OfflineEarnings;

/// Builds the offline-earnings panel (hidden at start): a shade over the whole canvas, so the
/// player collects before playing on, and a card with the money and gem amounts, the note shown
/// when the time away hit the maximum idle time, the double-up button and the collect button.
/// Creates the offline-earnings component (on an object of its own) and binds both buttons to it. Build it after
/// every other panel and modal of the canvas, so it is drawn (and takes taps) above them all.
OfflineEarnings& BuildOfflineEarningsPanel(platform::Scene& scene, platform::GameObject& canvas);
