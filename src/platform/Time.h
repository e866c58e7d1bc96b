#pragma once

#include <cstdint>

namespace platform {

/// Frame and fixed-step durations and the game time of one scene.
/// Game time is counted from whole fixed steps, so a run of N steps is replayed exactly.
class Time {
 public:
  static constexpr float kFixedStep = 0.02f;
  /// The step as a double: game time is counted in it so that it does not drift from the steps.
  static constexpr double kFixedStepSeconds = 0.02;
  /// A frame longer than this (a debugger stop, a dragged window) is not caught up.
  static constexpr float kMaxFrame = 0.25f;

  /// The current time step: the fixed step inside fixed steps and contact delivery, the frame's
  /// duration everywhere else.
  float deltaTime() const { return inFixedStep_ ? kFixedStep : frameDuration_; }
  float frameDuration() const { return frameDuration_; }
  float fixedDeltaTime() const { return kFixedStep; }
  /// Seconds of game time: the fixed steps run so far times the step.
  double gameTime() const { return static_cast<double>(fixedSteps_) * kFixedStepSeconds; }
  std::int64_t frameCount() const { return frames_; }
  std::int64_t fixedStepCount() const { return fixedSteps_; }
  bool inFixedStep() const { return inFixedStep_; }
  /// The frame that work done now belongs to: the running frame, or, between frames, the last
  /// one run (so a routine started between frames continues in the next frame).
  std::int64_t currentFrame() const { return inFrame_ ? frames_ : frames_ - 1; }

 private:
  friend class Scene;
  float frameDuration_ = kFixedStep;
  std::int64_t frames_ = 0;
  std::int64_t fixedSteps_ = 0;
  double residual_ = 0.0;
  bool inFixedStep_ = false;
  bool inFrame_ = false;
};

}  // namespace platform
