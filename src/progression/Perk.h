#pragma once

#include <string>

/// One perk: the text the player picks, the multiplier it changes and by how much. A plain value;
/// the save writes lists of them field by field under these names.
struct Perk {
  std::string title;        ///< shown on the choice button and in the claimed list
  std::string code;         ///< which multiplier the perk changes
  float multiplier = 0.0f;  ///< the factor or addend applied on claim

  friend bool operator==(const Perk&, const Perk&) = default;
};
