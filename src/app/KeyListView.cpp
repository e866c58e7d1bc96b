#include "app/KeyListView.h"

#include "app/WidgetKit.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "ui/MenuKeys.h"

void BuildKeyList(platform::Scene& scene, platform::GameObject& parent, float top) {
  using platform::RectTransform;
  constexpr float kLine = 56.0f;
  kit::Label(scene, parent, "keys_title", RectTransform::At(80, top, 740, 60), "Keys",
             {.size = 44, .color = kit::colors::kMuted, .bold = true});
  // From the same table the keys are handled by, so the list cannot promise a key that does
  // nothing.
  float y = top + 70;
  for (const MenuKey& key : kMenuKeys) {
    platform::GameObject& line = kit::Group(scene, parent, "key_line", RectTransform::At(80, y, 740, kLine));
    kit::Label(scene, line, "key", RectTransform::At(0, 0, 160, kLine), key.label,
               {.size = 40, .color = kit::colors::kAccent, .bold = true});
    kit::Label(scene, line, "meaning", RectTransform::At(180, 0, 560, kLine), key.meaning, {.size = 40});
    y += kLine;
  }
}
