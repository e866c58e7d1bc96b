// The tall modals on screens of several shapes: each opens between the header and the gem
// buttons, whole, and its own close button, found where it is drawn, still closes it.
#include <gtest/gtest.h>

#include <string>

#include "app/ModalFit.h"
#include "platform/Widgets.h"
#include "support/GameFixture.h"

namespace {

struct ModalCase {
  const char* via;  // what leads to the opener, or nullptr
  const char* opener;
  const char* modal;
  const char* close;
};

constexpr ModalCase kModals[] = {
    {nullptr, "settings_button", "settings", "close"},
    {nullptr, "shop_button", "shop", "close"},
    {nullptr, "perks_button", "perks", "close"},
    {nullptr, "bonus_button", "watch_ad", "watch_ad_close"},
    {"settings_button", "statistics_button", "statistics", "back"},
};

class ModalFitTest : public GameFixture, public ::testing::WithParamInterface<platform::Screen> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    scene->SetScreen(GetParam());
    Frames(1);
  }
  const platform::Canvas& GameCanvas() const { return *scene->FindComponent<platform::Canvas>(); }
};

TEST_P(ModalFitTest, EachTallModalLiesBetweenTheHeaderAndTheGemButtonsAndClosesFromItsButton) {
  const float canvasHeight = GameCanvas().Bounds().height;
  const float bandTop = ModalFit::kHeaderHeight;
  const float bandBottom = canvasHeight - ModalFit::kBarAndStripHeight;
  for (const ModalCase& entry : kModals) {
    SCOPED_TRACE(entry.modal);
    if (entry.via != nullptr) {
      ASSERT_TRUE(Press(entry.via));
    }
    ASSERT_TRUE(Press(entry.opener));
    Frames(1);
    ASSERT_TRUE(Shown(entry.modal));
    const platform::Rect drawn = GameCanvas().RectOf(Object(entry.modal));
    EXPECT_GE(drawn.y, bandTop) << "the header's values stay in sight";
    EXPECT_LE(drawn.y + drawn.height, bandBottom) << "the gem buttons stay in sight";
    EXPECT_GE(drawn.x, 0.0f);
    EXPECT_LE(drawn.x + drawn.width, platform::Canvas::kReferenceWidth);

    ASSERT_TRUE(PressUnder(entry.modal, entry.close));
    Frames(1);
    EXPECT_FALSE(Shown(entry.modal)) << "the tap lands on the close button where it is drawn";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ModalFitTest,
                         ::testing::Values(platform::Screen{1125, 2436}, platform::Screen{424, 918},
                                           platform::Screen{720, 1280}, platform::Screen{1080, 1350}),
                         [](const ::testing::TestParamInfo<platform::Screen>& screen) {
                           return std::to_string(screen.param.width) + "x" + std::to_string(screen.param.height);
                         });

TEST(ModalFitScale, AWindowKeepsItsSizeWhereItFitsAndShrinksToTheBandWhereItDoesNot) {
  struct Case {
    float height;
    float canvasHeight;
    float scale;
  };
  const float band2000 = 2000.0f - ModalFit::kHeaderHeight - ModalFit::kBarAndStripHeight - 2 * ModalFit::kMargin;
  const Case cases[] = {
      {1596.0f, 2436.0f, 1.0f},                // the settings on the default screen
      {760.0f, 2000.0f, 1.0f},                 // a question on a 720x1280 screen
      {1596.0f, 2000.0f, band2000 / 1596.0f},  // the settings there, shrunk to the band
      {0.0f, 2000.0f, 1.0f},                   // nothing to fit
  };
  for (const Case& entry : cases) {
    EXPECT_FLOAT_EQ(ModalFit::ScaleFor(entry.height, entry.canvasHeight), entry.scale)
        << entry.height << " on " << entry.canvasHeight;
  }
  // A canvas with no band at all still shows the window, however small, never flipped.
  EXPECT_GT(ModalFit::ScaleFor(1596.0f, 500.0f), 0.0f);
}

}  // namespace
