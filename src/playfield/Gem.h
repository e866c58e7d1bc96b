#pragma once

#include "platform/Component.h"

/// A gem lying on an empty cell of the field: tapping it adds one gem and removes it. The gem
/// template carries the tag "gem", a collider (balls bounce off it) and this component.
/// Main thread only; a second tap in the same frame finds `destroyed` set and does nothing.
class Gem : public platform::Component {
 public:
  bool destroyed = false;  ///< set by the first tap

  void OnTap() override;
};
