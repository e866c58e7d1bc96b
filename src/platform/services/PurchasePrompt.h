#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

/// The question a store puts to the player before it takes money ("buy <title> for <price>?"),
/// and the answer. The store asks; whatever shows the game's interface (the scene's store
/// dialog) reads `question()` every frame and calls `Answer`. The prompt belongs to the store, not
/// to a scene, so a question still open when its scene is replaced is shown by the next one. One
/// question at a time; main thread only.
class PurchasePrompt {
 public:
  struct Question {
    std::string title;
    std::string price;
  };

  /// Asks. A question still open is answered "no" first: a player is never charged for a question
  /// that was taken off the screen.
  void Ask(Question question, std::function<void(bool confirmed)> answer);
  /// The open question, if any.
  const std::optional<Question>& question() const { return question_; }
  /// Answers the open question; does nothing when there is none. The answer runs now.
  void Answer(bool confirmed);

 private:
  std::optional<Question> question_;
  std::function<void(bool)> answer_;
};

}  // namespace platform
