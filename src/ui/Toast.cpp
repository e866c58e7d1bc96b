#include "ui/Toast.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"

void Toast::Awake() {
  // A message shown just before the scene is replaced (a damaged save, a purchase) must still
  // run its course, so the toast's object stays.
  if (Owner().Parent() == nullptr) GetScene().KeepOnClear(Owner());

  if (text != nullptr) textMesh = text->GetComponent<platform::Text>();
  if (container != nullptr) containerImage = container->GetComponent<platform::Image>();
  if (container == nullptr) Warn("Toast: no container set; messages will have no box");
  if (text == nullptr) Warn("Toast: no text object set; messages will not show");
  if (container != nullptr && containerImage == nullptr) Warn("Toast: the container has no image widget");
  if (text != nullptr && textMesh == nullptr) Warn("Toast: the text object has no text widget");
}

void Toast::Show(const std::string& message) {
  if (!showing_) {
    showing_ = true;
    Begin(message);
    StartRoutine(ShowInTurn());
    return;
  }

  const std::string& last = waiting_.empty() ? onShow_ : waiting_.back();
  if (message == last) {
    LeaveOut(message, "the same message is already on its way");
    return;
  }
  if (waiting_.size() >= kMostWaiting) {
    // The newest is kept: what the game said last is the nearest to how things stand.
    LeaveOut(waiting_.front(), "too many messages at once");
    waiting_.pop_front();
  }
  waiting_.push_back(message);
}

void Toast::Begin(const std::string& message) {
  onShow_ = message;
  if (textMesh != nullptr) textMesh->text = message;
  SetAlphas(0.0f);
  if (container != nullptr) container->SetActive(true);
}

platform::Routine Toast::ShowInTurn() {
  for (;;) {
    co_await FadeIn();
    if (waiting_.empty()) break;
    const std::string next = waiting_.front();
    waiting_.pop_front();
    Begin(next);
  }
  showing_ = false;
  onShow_.clear();
}

void Toast::LeaveOut(const std::string& message, const char* why) {
  if (platform::Log* log = GetPlatform().log) log->Line("Toast: not shown (" + std::string(why) + "): " + message);
}

platform::Routine Toast::FadeIn() {
  // The colours keep the last level set below 0.5: the loop adds the frame's time before it
  // tests, so the box never quite reaches half opacity on the way in.
  float level = 0.0f;
  do {
    SetAlphas(level);
    co_await platform::NextFrame{};
    level += 2.0f * GetTime().deltaTime();
  } while (level <= 0.5f);

  co_await platform::WaitSeconds{1.0f};
  co_await FadeOut();
}

platform::Routine Toast::FadeOut() {
  float level = 0.5f;
  while (level >= 0.0f) {
    SetAlphas(level);
    co_await platform::NextFrame{};
    level -= 2.0f * GetTime().deltaTime();
  }

  if (container != nullptr) container->SetActive(false);
  co_await platform::NextFrame{};
}

void Toast::SetAlphas(float level) {
  if (containerImage != nullptr) containerImage->color = platform::Color::Black().WithAlpha(level);
  if (textMesh != nullptr) textMesh->color = platform::Color::White().WithAlpha(std::min(2.0f * level, 1.0f));
}
