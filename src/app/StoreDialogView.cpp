#include "app/StoreDialogView.h"

#include <optional>

#include "app/WidgetKit.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Keyboard.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "platform/services/PurchasePrompt.h"

namespace {

using platform::RectTransform;
using platform::TextAlign;

constexpr float kWidth = 900.0f;
constexpr float kHeight = 760.0f;
constexpr float kInset = 60.0f;

/// Shows the store's open question and passes the player's answer back. The question lives in
/// the store, so the dialog only mirrors it: it appears on the frame after the store asks and
/// goes as soon as the question is answered.
class StoreDialog : public platform::Component {
 public:
  platform::GameObject* shade = nullptr;
  platform::Text* product = nullptr;
  platform::Text* price = nullptr;

  void Start() override {
    if (token_) return;
    // Heard before the menu keys (the later listener comes first): Esc answers the dialog, and
    // the shop under it stays open.
    token_ = GetScene().keyboard().Listen([this](platform::Key key) {
      if (key != platform::Key::Escape || !Showing()) return false;
      Answer(false);
      return true;
    });
  }
  void OnDestroy() override {
    if (token_) GetScene().keyboard().Remove(*token_);
    token_.reset();
  }

  void Update() override {
    const platform::PurchasePrompt* prompt = GetPlatform().purchasePrompt;
    const bool asked = prompt != nullptr && prompt->question().has_value();
    if (asked) {
      product->text = prompt->question()->title;
      price->text = prompt->question()->price;
    }
    shade->SetActive(asked);
  }

  void Answer(bool confirmed) {
    shade->SetActive(false);
    if (platform::PurchasePrompt* prompt = GetPlatform().purchasePrompt) prompt->Answer(confirmed);
  }

 private:
  bool Showing() const { return shade->ActiveSelf(); }
  std::optional<platform::Keyboard::Token> token_;
};

}  // namespace

void BuildStoreDialog(platform::Scene& scene) {
  const kit::Dialog built = kit::DialogOnItsOwnCanvas(scene, "store_dialog", kWidth, kHeight);
  platform::GameObject& window = built.window;
  auto& dialog = built.canvas.AddComponent<StoreDialog>();
  dialog.shade = window.Parent();

  kit::Label(scene, window, "store_dialog_title", RectTransform::At(0, 44, kWidth, 90), "Confirm purchase",
             {.size = 64, .align = TextAlign::Center, .bold = true});
  dialog.product =
      &kit::Label(scene, window, "store_dialog_product", RectTransform::At(kInset, 170, kWidth - 2 * kInset, 80), "",
                  {.size = 56, .align = TextAlign::Center, .color = kit::colors::kGem, .bold = true});
  dialog.price =
      &kit::Label(scene, window, "store_dialog_price", RectTransform::At(kInset, 260, kWidth - 2 * kInset, 100), "",
                  {.size = 80, .align = TextAlign::Center, .color = kit::colors::kAccent, .bold = true});
  // Honest about what the desktop's store is: the game's own stand-in, with no payment behind it.
  kit::Label(scene, window, "store_dialog_note", RectTransform::At(kInset, 380, kWidth - 2 * kInset, 60),
             "Desktop store: nothing is charged",
             {.size = 38, .align = TextAlign::Center, .color = kit::colors::kMuted});

  const float buttonWidth = (kWidth - 3 * kInset) / 2;
  StoreDialog* answer = &dialog;
  kit::Button(scene, window, "store_dialog_cancel", RectTransform::At(kInset, 520, buttonWidth, 130), "Cancel",
              kit::colors::kPanel, 52.0f)
      .button->AddListener([answer] { answer->Answer(false); });
  kit::Button(scene, window, "store_dialog_buy", RectTransform::At(2 * kInset + buttonWidth, 520, buttonWidth, 130),
              "Buy", kit::colors::kBuy, 52.0f)
      .button->AddListener([answer] { answer->Answer(true); });

  dialog.shade->SetActive(false);
}
