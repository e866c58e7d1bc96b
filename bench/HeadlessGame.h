#pragma once

#include "app/GameScene.h"
#include "app/SimulatedPlatform.h"
#include "core/GameEvents.h"
#include "platform/Scene.h"
#include "platform/Time.h"

/// The whole game headless, as the fast-forward runs it, with a given number of basic balls,
/// played `settleSeconds` first so that the new balls have taken their places and speeds.
struct HeadlessGame {
  SimulatedPlatform simulated{99};
  platform::Scene scene{simulated.platform, platform::Screen{1125, 2436}};

  explicit HeadlessGame(int balls, double settleSeconds = 0.0) {
    BuildGameScene(scene);
    scene.RunFrame(platform::Time::kFixedStep);
    for (int i = 1; i < balls; ++i) GameEvents::current->IncreaseNumberOfBalls("basic");
    if (settleSeconds > 0.0) scene.RunFor(settleSeconds);
  }
};
