#pragma once

#include <cstdint>

#include "platform/Scene.h"
#include "playfield/Ball.h"

/// The scatter ball: bounces like a basic ball (stall rescue included) and, each time it touches
/// a wall, throws off `scatterCount` small scatter balls at its own position.
class ScatterBall : public Ball {
 public:
  /// The small ball template (tagged "scatter_small", carrying `Scatter`), set by the scene.
  platform::Template scatter;
  std::int32_t scatterCount = 3;

  ScatterBall() : Ball("scatter") {}

  /// Creates `scatterCount` small balls at this ball's world position, at the top level of the
  /// scene (not under the field), each drawing its own direction. Safe during contact delivery:
  /// contacts are handed out after the physics step, when bodies may be created.
  void SpawnScatter();

 protected:
  void HandleContact(const platform::Collision& collision) override;
};
