#include "playfield/Scatter.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

void Scatter::HandleContact(const platform::Collision& collision) {
  bounces += 1;
  // Walls and gems are bounced off; a block (which takes the hit) or anything else ends the
  // small ball. The bounce still runs: the ball moves on until the end of the frame.
  const bool bouncesOff = OtherIs(collision, "wall") || OtherIs(collision, "gem");
  if (!bouncesOff || bounces >= maxBounces) GetScene().Destroy(Owner());

  Bounce(collision);
}
