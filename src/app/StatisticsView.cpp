/*
 * Lays out the statistics window and wires it to the component that fills it. The builder creates
 * the Statistics component on an object of its own, then the window with its panel, and two
 * helpers add the figures and the chart while storing pointers to the labels and bars in that
 * panel. Values and bars start empty, and the window is handed back hidden. Positions are fixed
 * offsets from the window's top left, so the sections have to be kept from overlapping by hand.
 */
#include "app/StatisticsView.h"

#include <string>

#include "app/ModalFit.h"
#include "app/WidgetKit.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "progression/Statistics.h"
#include "ui/MenuHandler.h"
#include "ui/StatisticsPanel.h"

namespace {

using platform::RectTransform;
using platform::TextAlign;

// The window is centred between the header and the gem buttons above the bar, and shrunk to fit
// there on a screen short for its width (720 x 1280).
constexpr float kWindowWidth = 900.0f;
constexpr float kWindowHeight = 1300.0f;
constexpr float kMargin = 80.0f;
// 900 less two margins of 80 leaves 740, shared by the figures, the chart and its axis labels.
constexpr float kInnerWidth = kWindowWidth - 2 * kMargin;

constexpr float kFiguresTop = 150.0f;
// Eight lines of 62 from 150 end at 646, and the chart's title begins at 664. A ninth line would
// run into it unless the chart moves down.
constexpr float kFigureHeight = 62.0f;
// Taken from the right of the line, which leaves 400 for the caption.
constexpr float kValueWidth = 340.0f;

constexpr float kChartTop = 730.0f;
constexpr float kChartHeight = 340.0f;
// Inside the chart: the rate label above the bars, the bars over the rest.
constexpr float kPlotTop = 60.0f;
constexpr float kPlotInset = 16.0f;
constexpr float kPlotWidth = kInnerWidth - 2 * kPlotInset;
// 340 less 60 above and 16 below gives 264, the height available to the tallest bar.
constexpr float kPlotHeight = kChartHeight - kPlotTop - kPlotInset;
constexpr float kBarGap = 3.0f;

// The axis labels end at 1130 and the button, 100 high, at 1270, inside the window's 1300.
constexpr float kCloseTop = 1170.0f;

/// One line of the figures: its name on the left, the value on the right.
platform::Text& Figure(platform::Scene& scene, platform::GameObject& window, int line, const std::string& name,
                       const char* caption, platform::Color color) {
  const float y = kFiguresTop + static_cast<float>(line) * kFigureHeight;
  platform::GameObject& row =
      kit::Group(scene, window, "stat_" + name, RectTransform::At(kMargin, y, kInnerWidth, kFigureHeight));
  kit::Label(scene, row, "caption", RectTransform::At(0, 0, kInnerWidth - kValueWidth, kFigureHeight), caption,
             {.size = 42, .color = kit::colors::kMuted});
  // Empty until the panel writes to it; the caller keeps the returned label's address.
  return kit::Label(scene, row, "value", RectTransform::At(kInnerWidth - kValueWidth, 0, kValueWidth, kFigureHeight),
                    "", {.size = 44, .align = TextAlign::Right, .color = color, .bold = true});
}

// Ties each panel field to its line on screen. The line numbers set the position, so they must
// stay distinct and without gaps; the order of the statements does not matter.
void BuildFigures(platform::Scene& scene, platform::GameObject& window, StatisticsPanel& panel) {
  using kit::colors::kAccent;
  const platform::Color plain = platform::Color::White();
  panel.timePlayed = &Figure(scene, window, 0, "time_played", "Time played", plain);
  panel.levelsCompleted = &Figure(scene, window, 1, "levels_completed", "Levels completed", plain);
  panel.blocksBroken = &Figure(scene, window, 2, "blocks_broken", "Blocks broken", plain);
  panel.moneyEarned = &Figure(scene, window, 3, "money_earned", "Money earned", kit::colors::kMoney);
  panel.bestIncomeRate = &Figure(scene, window, 4, "best_income", "Best income", kit::colors::kMoney);
  panel.prestiges = &Figure(scene, window, 5, "prestiges", "Prestiges", kAccent);
  panel.ballsBought = &Figure(scene, window, 6, "balls_bought", "Balls bought", plain);
  panel.gemsEarned = &Figure(scene, window, 7, "gems_earned", "Gems earned", kit::colors::kGem);
}

/// The chart: a dark field with the top rate in its corner, one bar slot per minute standing on
/// its bottom edge, and the time axis under it.
void BuildChart(platform::Scene& scene, platform::GameObject& window, StatisticsPanel& panel) {
  kit::Label(scene, window, "chart_title", RectTransform::At(kMargin, kChartTop - 66, kInnerWidth, 56),
             "Income over the last hour", {.size = 42, .color = kit::colors::kMuted, .bold = true});
  platform::Image& field =
      kit::Box(scene, window, "income_chart", RectTransform::At(kMargin, kChartTop, kInnerWidth, kChartHeight),
               kit::colors::kPanel, 16.0f);
  platform::GameObject& chart = field.Owner();
  // Left empty here, like the values, for the panel to fill.
  panel.chartTop = &kit::Label(scene, chart, "chart_top", RectTransform::At(kPlotInset, 8, kPlotWidth, 48), "",
                               {.size = 36, .color = kit::colors::kMoney, .bold = true});

  platform::GameObject& plot =
      kit::Group(scene, chart, "income_bars", RectTransform::At(kPlotInset, kPlotTop, kPlotWidth, kPlotHeight));
  // Slot width follows from the history's length, so the bars always fill the plot. With 60
  // minutes a slot is 708 / 60 = 11.8 wide, and the bar takes 8.8 of it, with half the gap on
  // either side.
  const float slot = kPlotWidth / static_cast<float>(Statistics::kHistoryLength);
  for (std::size_t minute = 0; minute < Statistics::kHistoryLength; ++minute) {
    // Anchored at the plot's bottom-left with the pivot at its own bottom: a height grows upward.
    RectTransform rect = RectTransform::At(slot * static_cast<float>(minute) + kBarGap / 2, 0, slot - kBarGap, 0);
    // Offsets count downward from the top, so a vertical anchor of 1 is the bottom edge.
    rect.anchorMin = rect.anchorMax = {0.0f, 1.0f};
    rect.pivot = {0.0f, 1.0f};
    platform::Image& bar = kit::Box(scene, plot, "income_bar", rect, kit::colors::kMoney);
    bar.raycastTarget = false;
    // Starts hidden and with no height, so an unused minute leaves its slot blank.
    bar.Owner().SetActive(false);
    // Stored from left to right, so index 0 stands at the "60 min ago" end and the last index at
    // "now".
    panel.bars.push_back(&bar.Owner());
  }
  // Passed on so the panel can scale its bars to the plot; it must match the height of the plot
  // group above.
  panel.chartHeight = kPlotHeight;
  // A baseline two units thick, anchored to the bottom edge like the bars, so the plot has a
  // visible floor even with no bars.
  RectTransform base = RectTransform::At(0, 0, kPlotWidth, 2);
  base.anchorMin = base.anchorMax = {0.0f, 1.0f};
  base.pivot = {0.0f, 1.0f};
  kit::Box(scene, plot, "chart_base", base, kit::colors::kMuted).raycastTarget = false;

  panel.chartNote =
      &kit::Label(scene, plot, "chart_note", RectTransform::Stretch(40, 0, 40, 0), "Each minute of play adds a bar",
                  {.size = 38, .align = TextAlign::Center, .color = kit::colors::kMuted, .wrap = true});

  // Both axis labels sit 10 below the chart, each over half its width, aligned to the outer ends.
  const float axisTop = kChartTop + kChartHeight + 10;
  kit::Label(scene, window, "chart_start", RectTransform::At(kMargin, axisTop, kInnerWidth / 2, 50), "60 min ago",
             {.size = 34, .color = kit::colors::kMuted});
  kit::Label(scene, window, "chart_end", RectTransform::At(kMargin + kInnerWidth / 2, axisTop, kInnerWidth / 2, 50),
             "now", {.size = 34, .align = TextAlign::Right, .color = kit::colors::kMuted});
}

}  // namespace

// Call it once per scene, as each call adds another Statistics object. That component sits apart
// from the window, so hiding the window does not deactivate the object that holds it.
platform::GameObject& BuildStatistics(platform::Scene& scene, platform::GameObject& canvas, MenuHandler& menu) {
  scene.CreateObject("lifetime_statistics").AddComponent<Statistics>();

  RectTransform centred = RectTransform::At(0, ModalFit::kBandCentreOffset, kWindowWidth, kWindowHeight);
  centred.anchorMin = centred.anchorMax = centred.pivot = {0.5f, 0.5f};
  platform::Image& box = kit::Box(scene, canvas, "statistics", centred, kit::colors::kPanelRaised, 36.0f);
  platform::GameObject& window = box.Owner();
  ModalFit::Keep(canvas, window);
  kit::Label(scene, window, "title", RectTransform::At(0, 40, kWindowWidth, 90), "Statistics",
             {.size = 72, .align = TextAlign::Center, .bold = true});

  // The panel has to exist before the two builders run, because they fill its pointers. These
  // point at children of the same window.
  auto& panel = window.AddComponent<StatisticsPanel>();
  BuildFigures(scene, window, panel);
  BuildChart(scene, window, panel);

  // The listener copies this pointer, so the menu handler must outlive the button.
  MenuHandler* handler = &menu;
  // A page of the settings, so it leads back to them; a tap on the dimmed field closes both.
  kit::Button(scene, window, "back", RectTransform::At(250, kCloseTop, 400, 100), "Back", kit::colors::kPanel)
      .button->AddListener([handler] { handler->BackFromStatistics(); });
  // Hidden only once everything is in place; the caller gets the window to show later.
  window.SetActive(false);
  return window;
}
