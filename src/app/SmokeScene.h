#pragma once

namespace platform {
class Scene;
}

/// A small stand-in field (walls, a few numbered blocks that pay their hit points as income when
/// they break, bouncing balls) between the header and the bottom bar, until the real field with
/// its levels exists. Heights are canvas units.
void BuildSmokeField(platform::Scene& scene, float topPanelHeight, float bottomPanelHeight);
