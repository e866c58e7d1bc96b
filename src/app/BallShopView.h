#pragma once

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

/// The ball shop's screen: the balls panel (hidden at start) with its scrolling list of rows, and
/// the unlock-ball and remove-ball modals (hidden). The shop component sits on the panel and is
/// handed its templates and the modals' widgets.
struct BallShopView {
  platform::GameObject* panel;
  platform::GameObject* unlockBall;
  platform::GameObject* removeBall;
};

BallShopView BuildBallShop(platform::Scene& scene, platform::GameObject& canvas, float barHeight);
