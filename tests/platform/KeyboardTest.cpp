/*
 * Presses keys on a Keyboard and checks who hears them: listeners are asked from the newest to the
 * oldest until one returns true, and Press reports whether any did. Tokens from Listen serve to
 * remove a listener, even during a press.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Keyboard.h"

namespace {

using platform::Key;
using platform::Keyboard;

TEST(KeyboardTest, TheMostRecentListenerHearsFirstAndATakenKeyGoesNoFurther) {
  Keyboard keyboard;
  std::string heard;
  keyboard.Listen([&](Key) {
    heard += "old ";
    return true;
  });
  // Hears each key it is offered but takes only Escape, so Digit1 goes on to the older listener.
  const Keyboard::Token picky = keyboard.Listen([&](Key key) {
    heard += "new ";
    return key == Key::Escape;
  });

  EXPECT_TRUE(keyboard.Press(Key::Escape));
  EXPECT_EQ(heard, "new ") << "the newer listener took it";
  heard.clear();
  EXPECT_TRUE(keyboard.Press(Key::Digit1));
  EXPECT_EQ(heard, "new old ") << "passed on to the older one";

  heard.clear();
  keyboard.Remove(picky);
  EXPECT_TRUE(keyboard.Press(Key::Escape));
  EXPECT_EQ(heard, "old ");
}

TEST(KeyboardTest, AKeyNobodyTakesReportsFalse) {
  Keyboard keyboard;
  EXPECT_FALSE(keyboard.Press(Key::Escape));
  keyboard.Listen([](Key) { return false; });
  keyboard.Listen(nullptr);  // an empty listener is passed over, not called
  EXPECT_FALSE(keyboard.Press(Key::Digit4));
}

TEST(KeyboardTest, AListenerMayRemoveAnotherOrItselfWhileAKeyIsPassedOn) {
  Keyboard keyboard;
  int olderHeard = 0;
  const Keyboard::Token older = keyboard.Listen([&](Key) {
    ++olderHeard;
    return true;
  });
  // Declared before the lambda that captures it by reference; Listen fills it in before any key is
  // pressed.
  Keyboard::Token self = 0;
  self = keyboard.Listen([&](Key) {
    // As a modal's key handler does when the key closes the object that owns the older one.
    keyboard.Remove(older);
    keyboard.Remove(self);
    return false;
  });

  EXPECT_FALSE(keyboard.Press(Key::Escape));
  EXPECT_EQ(olderHeard, 0) << "a listener removed during the press is not called";
  EXPECT_EQ(keyboard.ListenerCount(), 0u);
  // With both listeners gone, a second press finds nobody.
  EXPECT_FALSE(keyboard.Press(Key::Escape));
}

}  // namespace
