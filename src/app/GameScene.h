#pragma once

namespace platform {
class Scene;
}

/// Builds the whole game into an empty scene: every game component in the order the start-up
/// needs, the interface, the templates and the button bindings.
void BuildGameScene(platform::Scene& scene);
