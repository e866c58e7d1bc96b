#include "ui/ConfirmDialog.h"

#include <utility>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"

namespace {

void SetText(platform::Text* widget, const std::string& text) {
  if (widget != nullptr) widget->text = text;
}

std::string Gems(int count) { return std::to_string(count) + (count == 1 ? " gem" : " gems"); }

}  // namespace

void ConfirmDialog::Start() {
  if (token_) return;
  // Heard before the menu keys (the later listener comes first): while a question is open no key
  // may open or close a panel under it, and Esc answers it.
  token_ = GetScene().keyboard().Listen([this](platform::Key key) {
    if (!Showing()) return false;
    if (key == platform::Key::Escape) Cancel();
    return true;
  });
}

void ConfirmDialog::OnDestroy() {
  if (token_) GetScene().keyboard().Remove(*token_);
  token_.reset();
}

void ConfirmDialog::Ask(const Question& question, std::function<void()> action) {
  if (shade == nullptr) {
    Warn("ConfirmDialog: no dialog to ask \"" + question.title + "\"; the action is not taken");
    return;
  }
  SetText(title, question.title);
  SetText(detail, question.detail);
  SetText(confirmCaption, question.confirm);
  action_ = std::move(action);
  shade->SetActive(true);
}

void ConfirmDialog::Confirm() {
  if (!Showing()) return;
  // Taken out first: the action may ask a question of its own, or replace the whole scene.
  std::function<void()> action = std::move(action_);
  Hide();
  if (action) action();
}

void ConfirmDialog::Cancel() { Hide(); }

bool ConfirmDialog::Showing() const { return shade != nullptr && shade->ActiveSelf(); }

void ConfirmDialog::Hide() {
  action_ = nullptr;
  if (shade != nullptr) shade->SetActive(false);
}

void ConfirmDialog::AskThenDo(const Question& question, std::function<void()> action) {
  if (current != nullptr && current->shade != nullptr) {
    current->Ask(question, std::move(action));
  } else if (action) {
    action();
  }
}

ConfirmDialog::Question ConfirmDialog::GemsQuestion(int gems, int balance, const std::string& what) {
  return {"Spend " + Gems(gems) + "?",
          what + " for " + Gems(gems) + ". Your " + Gems(balance) + " become " + std::to_string(balance - gems) +
              "; gems are not refunded.",
          "Spend"};
}

void ConfirmDialog::SpendGems(int gems, int balance, const std::string& what, std::function<void()> spend) {
  // A spend the balance does not cover is refused by the purchase itself, without a question.
  if (gems <= kGemsSpentWithoutAsking || gems > balance) {
    if (spend) spend();
    return;
  }
  AskThenDo(GemsQuestion(gems, balance, what), std::move(spend));
}
