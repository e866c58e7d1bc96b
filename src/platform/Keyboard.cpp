/*
 * Offers each key press to a token-tagged list of listeners, newest first, rechecking the live
 * list before each call.
 */
#include "platform/Keyboard.h"

#include <algorithm>
#include <utility>

namespace platform {

Keyboard::Token Keyboard::Listen(Listener listener) {
  // Tokens are not reused, so a stale one cannot remove a later listener.
  const Token token = nextToken_++;
  listeners_.push_back({token, std::move(listener)});
  return token;
}

void Keyboard::Remove(Token token) {
  std::erase_if(listeners_, [token](const Entry& entry) { return entry.token == token; });
}

bool Keyboard::Listening(Token token) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [token](const Entry& entry) { return entry.token == token; });
}

bool Keyboard::Press(Key key) {
  // A copy: a listener may close the object that owns another one.
  const std::vector<Entry> listeners = listeners_;
  for (auto entry = listeners.rbegin(); entry != listeners.rend(); ++entry) {
    if (!Listening(entry->token)) continue;
    // An empty listener is passed over, since calling it would throw std::bad_function_call.
    if (entry->listener && entry->listener(key)) return true;
  }
  return false;
}

}  // namespace platform
