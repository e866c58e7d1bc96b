#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

/// The keys the game listens to. The front-end translates its own key codes into these; a key it
/// has no name for is never passed on.
enum class Key : std::uint8_t {
  Escape,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
};

/// The scene's keyboard: front-ends and tests feed it key presses and it hands each to the
/// listeners, the most recent first, until one takes it. What a key means is the listeners'
/// business, so the window, the headless front-end and the tests all press through the same
/// object.
///
/// A listener is removed by the token `Listen` gave, and may add or remove listeners (itself
/// included) while it runs: a press walks a copy of the list and skips the ones removed meanwhile.
class Keyboard {
 public:
  /// Returns whether it took the key.
  using Listener = std::function<bool(Key)>;
  using Token = std::uint64_t;

  Token Listen(Listener listener);
  void Remove(Token token);
  /// Returns whether a listener took the key.
  bool Press(Key key);

  std::size_t ListenerCount() const { return listeners_.size(); }

 private:
  struct Entry {
    Token token;
    Listener listener;
  };
  bool Listening(Token token) const;

  std::vector<Entry> listeners_;
  Token nextToken_ = 1;
};

}  // namespace platform
