/*
 * Lays out one two-button question window, hidden at first, and words the question that comes
 * before a save import. The builder gives the dialog component pointers to its shade, title,
 * detail and confirm caption; their texts start empty, so the same window can serve different
 * questions. The import passes its work along as a callback instead of handling the window itself.
 */
#include "app/ConfirmDialogView.h"

#include <filesystem>
#include <system_error>

#include "app/WidgetKit.h"
#include "persistence/SaveTransfer.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"

namespace {

using platform::RectTransform;
using platform::TextAlign;

constexpr float kWidth = 900.0f;
constexpr float kHeight = 760.0f;
constexpr float kInset = 60.0f;

}  // namespace

void BuildConfirmDialog(platform::Scene& scene) {
  const kit::Dialog built = kit::DialogOnItsOwnCanvas(scene, "confirm_dialog", kWidth, kHeight);
  platform::GameObject& window = built.window;
  auto& dialog = built.canvas.AddComponent<ConfirmDialog>();
  dialog.shade = window.Parent();

  dialog.title =
      &kit::Label(scene, window, "confirm_dialog_title", RectTransform::At(kInset, 44, kWidth - 2 * kInset, 90), "",
                  {.size = 64, .align = TextAlign::Center, .bold = true});
  dialog.detail =
      &kit::Label(scene, window, "confirm_dialog_detail", RectTransform::At(kInset, 170, kWidth - 2 * kInset, 300), "",
                  {.size = 44, .align = TextAlign::Center, .color = kit::colors::kMuted, .wrap = true});

  // Cancel on the left and the action on the right, as in the store's dialog.
  const float buttonWidth = (kWidth - 3 * kInset) / 2;
  // The listeners copy this pointer because they run after the builder has returned.
  ConfirmDialog* answer = &dialog;
  kit::Button(scene, window, "confirm_dialog_cancel", RectTransform::At(kInset, 540, buttonWidth, 130), "Cancel",
              kit::colors::kPanel, 52.0f)
      .button->AddListener([answer] { answer->Cancel(); });
  // With buttons (900 - 180) / 2 = 360 wide, this one spans 480 to 840, leaving the same 60 inset
  // on the right.
  kit::CaptionedButton confirm =
      kit::Button(scene, window, "confirm_dialog_confirm",
                  RectTransform::At(2 * kInset + buttonWidth, 540, buttonWidth, 130), "", kit::colors::kBuy, 52.0f);
  confirm.button->AddListener([answer] { answer->Confirm(); });
  dialog.confirmCaption = confirm.caption;

  // The shade is the window's parent, so this one switch covers the whole dialog.
  dialog.shade->SetActive(false);
}

ConfirmDialog::Question ImportQuestion(const std::string& fileName) {
  return {
      "Import save?",
      "The game you are playing is replaced by the save in " + fileName + ". A backup of it is kept beside the save.",
      "Import"};
}

void AskBeforeImport(SaveTransfer& transfer) {
  std::error_code error;
  const std::filesystem::path source = transfer.ImportPath();
  // Looks at the link itself, not its target, so a dangling link still brings up the question.
  if (source.empty() || !std::filesystem::exists(std::filesystem::symlink_status(source, error))) {
    transfer.Import();
    return;
  }
  // The callback holds only a pointer, so the transfer must outlive the open question.
  SaveTransfer* importer = &transfer;
  ConfirmDialog::AskThenDo(ImportQuestion(source.filename().string()), [importer] { importer->Import(); });
}
