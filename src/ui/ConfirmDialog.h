#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/Singleton.h"
#include "platform/Keyboard.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

/// The question asked before an action that the player cannot take back (importing a save over
/// the game, a large spend of gems): what is about to happen, what is lost, and Confirm or
/// Cancel. It is modal: while it shows its shade takes every tap and it takes every key, Esc
/// answering Cancel. The action runs only on Confirm, after the dialog has gone, and is exactly
/// what the button did before it asked; Cancel (or a new question) drops it and changes nothing.
///
/// The scene assembly sets the widgets; a scene without the dialog (a bare test scene) does not
/// ask: `AskThenDo` acts at once there. Main thread only.
class ConfirmDialog : public Singleton<ConfirmDialog> {
 public:
  struct Question {
    std::string title;    ///< the question itself: "Import save?"
    std::string detail;   ///< what happens and what is lost
    std::string confirm;  ///< the confirm button's caption, naming the action: "Import"
  };

  platform::GameObject* shade = nullptr;  ///< shown while a question is open; covers the whole screen
  platform::Text* title = nullptr;
  platform::Text* detail = nullptr;
  platform::Text* confirmCaption = nullptr;

  /// Spends of gems up to this many go through at once; a larger one is asked about first.
  static constexpr int kGemsSpentWithoutAsking = 10;

  void Start() override;
  void OnDestroy() override;

  /// Shows the question; `action` runs if the player confirms. A question still open is
  /// cancelled first.
  void Ask(const Question& question, std::function<void()> action);
  void Confirm();
  void Cancel();
  bool Showing() const;

  /// Asks through the scene's dialog, or acts at once when the scene has none.
  static void AskThenDo(const Question& question, std::function<void()> action);
  /// A spend of `gems` on `what`, given the balance `balance`: over `kGemsSpentWithoutAsking` it
  /// is asked about first, with the balance left after it.
  static void SpendGems(int gems, int balance, const std::string& what, std::function<void()> spend);
  /// The question before a spend of gems, as `SpendGems` asks it.
  static Question GemsQuestion(int gems, int balance, const std::string& what);

 private:
  void Hide();

  std::function<void()> action_;
  std::optional<platform::Keyboard::Token> token_;
};
