#pragma once

#include <stdexcept>

namespace platform {
class Scene;
}

/// A game scene that lacks a component the game cannot run without; `what()` names each one.
class MissingComponentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Checks, once the scene's creation steps have run and before any start step, that the scene
/// holds the components the rest of the game reaches without asking: the game state, the event
/// bus, the field and the grid on the field's grid object. A missing one is a fault of the
/// assembly, not of play, so the game refuses to start rather than run with parts silently
/// missing: the message is logged and thrown as `MissingComponentError`.
void RequireGameComponents(const platform::Scene& scene);
