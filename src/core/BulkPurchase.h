#pragma once

#include <cstdint>
#include <string>

/// The three purchases of a ball shop row.
enum class RowPurchase : std::uint8_t { Ball, Speed, Power };

/// How many of a purchase one press of a row's button makes: the shop's ×1 / ×10 / ×Max selector.
enum class BuyAmount : std::uint8_t { One, Ten, Max };

/// What one press of a row's button buys at the selected amount, and what it costs.
struct BulkQuote {
  /// The purchases the press makes; when it cannot be made, the purchases it stands for (10 for
  /// ×10, the next one alone for ×Max) so that the button can still show a price.
  int count = 1;
  std::int64_t total = 0;   ///< what those purchases cost together
  bool affordable = false;  ///< whether the money, and for balls the room under the limit, allow them now

  friend bool operator==(const BulkQuote&, const BulkQuote&) = default;
};

/// A press of ×Max makes at most this many purchases. Prices never fall below $1, so from the
/// tenth level of a cost prestige perk an upgrade costs $1 for ever, and "as many as the money
/// affords" would be millions of purchases in one frame.
inline constexpr int kMaxBulkPurchases = 1000;

/// Prices the purchases of a press exactly as that many single purchases in a row would be
/// priced: each one by the shop's lookup on the roster entry as the purchases before it leave it,
/// with the same growth and rounding (a copy of the entry is bought up step by step; the roster is
/// not touched). ×10 is ten purchases or none; ×Max is as many as the money affords, for balls
/// also as many as fit under the ball limit. Upgrades have no level cap. Reads
/// `GameState::current`; a kind the roster does not have (or no game state) is never affordable.
BulkQuote QuoteBulk(const std::string& kind, RowPurchase what, BuyAmount amount);
