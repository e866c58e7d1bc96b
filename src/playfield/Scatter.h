#pragma once

#include <cstdint>

#include "playfield/Ball.h"

/// A small scatter ball, thrown off by a scatter ball at a wall. It moves and bounces like a
/// basic ball at the "scatter" speed, and lives for a few bounces: it is removed (at the end of
/// the frame) at its `maxBounces`-th contact, or at once at a contact with anything but a wall or
/// a gem. The contact that removes it is still bounced and still reaches the other object, so a
/// block it touches takes its damage.
class Scatter : public Ball {
 public:
  std::int32_t maxBounces = 3;
  std::int32_t bounces = 0;  ///< contacts so far

  Scatter() : Ball("scatter") {}

 protected:
  void HandleContact(const platform::Collision& collision) override;
};
