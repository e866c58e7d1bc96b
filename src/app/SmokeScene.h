#pragma once

namespace platform {
class Scene;
}

/// A small stand-in scene (walls, a few numbered blocks, bouncing balls, a header and a button)
/// that exercises the loop, physics, contacts, taps and drawing until the real field exists.
void BuildSmokeScene(platform::Scene& scene);
