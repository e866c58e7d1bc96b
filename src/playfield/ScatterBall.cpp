#include "playfield/ScatterBall.h"

void ScatterBall::HandleContact(const platform::Collision& collision) {
  Bounce(collision);
  if (OtherIs(collision, "wall")) SpawnScatter();
}

void ScatterBall::SpawnScatter() {
  if (!scatter.build) {
    Warn("has no small ball template: nothing scatters");
    return;
  }
  // Top level, so the small balls do not move with whatever holds this ball.
  const platform::Vec3 at = Owner().Position();
  for (std::int32_t i = 0; i < scatterCount; ++i) GetScene().Instantiate(scatter, at, nullptr);
}
