#pragma once

namespace platform {
class Scene;
}

/// Builds the whole game into an empty scene: every game component in the order the start-up
/// needs, the interface, the templates and the button bindings. Throws `MissingComponentError`
/// (see app/RequiredComponents.h) when the result lacks a part the game cannot run without.
void BuildGameScene(platform::Scene& scene);
