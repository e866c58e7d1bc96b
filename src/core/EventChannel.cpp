#include "core/EventChannel.h"

Subscription Subscription::Next() {
  // Starts at 1: id 0 is the invalid token.
  static std::uint64_t lastId = 0;
  return Subscription{++lastId};
}
