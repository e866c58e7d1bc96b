#include "ui/StatisticsPanel.h"

#include <algorithm>
#include <string>

#include "core/DurationText.h"
#include "core/NumberFormatter.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "progression/Statistics.h"
#include "ui/IncomeChart.h"

namespace {

/// Bars of a minute that earned something stay this tall at least, so a slow minute beside a
/// fast one still shows it was played.
constexpr float kShortestBar = 4.0f;

void SetText(platform::Text* widget, const std::string& text) {
  if (widget != nullptr) widget->text = text;
}

std::string Count(std::int64_t count) { return NumberFormatter::format(count); }

/// A rate as the header shows it; a rate too small for two decimals reads 0, not an empty text.
std::string Rate(double rate) {
  const std::string digits = NumberFormatter::formatFloat(rate);
  return "$" + (digits.empty() ? std::string("0") : digits) + "/sec";
}

}  // namespace

void StatisticsPanel::Update() {
  if (Statistics::current != nullptr) Render(*Statistics::current);
}

void StatisticsPanel::Render(const Statistics& statistics) {
  RenderFigures(statistics);
  RenderChart(statistics);
}

void StatisticsPanel::RenderFigures(const Statistics& statistics) {
  SetText(timePlayed, DurationText(statistics.PlaySeconds()));
  SetText(levelsCompleted, Count(statistics.levelsCompleted));
  SetText(blocksBroken, Count(statistics.blocksBroken));
  SetText(moneyEarned, "$" + Count(statistics.moneyEarned));
  SetText(prestiges, Count(statistics.prestiges));
  SetText(bestIncomeRate, Rate(statistics.bestIncomeRate));
  SetText(ballsBought, Count(statistics.ballsBought));
  SetText(gemsEarned, Count(statistics.gemsEarned));
}

void StatisticsPanel::RenderChart(const Statistics& statistics) {
  const IncomeChart chart = ScaleIncomeChart(statistics.incomeHistory, bars.size());
  for (std::size_t slot = 0; slot < bars.size(); ++slot) {
    platform::GameObject* bar = bars[slot];
    if (bar == nullptr) continue;
    const float height = chart.heights[slot] * chartHeight;
    bar->SetActive(height > 0.0f);
    bar->rect.sizeDelta.y = std::max(height, kShortestBar);
  }
  // An empty scale has no top worth naming.
  SetText(chartTop, chart.top > 0.0 ? Rate(chart.top) : "");
  if (chartNote != nullptr) chartNote->Owner().SetActive(chart.samples == 0);
}
