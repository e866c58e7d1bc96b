#pragma once

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

/// The keys the menus answer to, as the settings list them: a heading at `top` (canvas units in
/// `parent`), then one "key_line" per key with its "key" and its "meaning". Takes 350 units.
void BuildKeyList(platform::Scene& scene, platform::GameObject& parent, float top);
