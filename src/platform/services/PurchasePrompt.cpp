#include "platform/services/PurchasePrompt.h"

#include <utility>

namespace platform {

void PurchasePrompt::Ask(Question question, std::function<void(bool confirmed)> answer) {
  Answer(false);
  question_ = std::move(question);
  answer_ = std::move(answer);
}

void PurchasePrompt::Answer(bool confirmed) {
  if (!question_) return;
  // Cleared before the answer runs: it may ask the next question.
  std::function<void(bool)> answer = std::move(answer_);
  question_.reset();
  answer_ = nullptr;
  if (answer) answer(confirmed);
}

}  // namespace platform
