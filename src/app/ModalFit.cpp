/*
 * Collects windows in one fitter per canvas, then each frame shrinks those taller than the free
 * band and returns the rest to full size.
 */
#include "app/ModalFit.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Widgets.h"

void ModalFit::Keep(platform::GameObject& canvas, platform::GameObject& window) {
  auto* fit = canvas.GetComponent<ModalFit>();
  if (fit == nullptr) fit = &canvas.AddComponent<ModalFit>();
  fit->windows_.push_back(&window);
}

float ModalFit::ScaleFor(float height, float canvasHeight) {
  // On a canvas 2000 units tall the band is 1162, so a 1640-unit window gets about 0.71.
  const float band = canvasHeight - kHeaderHeight - kBarAndStripHeight - 2.0f * kMargin;
  if (height <= 0.0f || band >= height) return 1.0f;
  // A canvas too short for any band still shows the window, however small.
  return std::max(band, 1.0f) / height;
}

void ModalFit::Update() {
  const auto* canvas = Owner().GetComponent<platform::Canvas>();
  if (canvas == nullptr) return;
  const float canvasHeight = canvas->Bounds().height;
  for (platform::GameObject* window : windows_) {
    // Taken from the layout height, not the scaled one, so shrinking does not compound over
    // frames.
    const float scale = ScaleFor(window->rect.sizeDelta.y, canvasHeight);
    window->SetLocalScale({scale, scale, 1.0f});
  }
}
