#pragma once

#include <vector>

#include "platform/Component.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform
class Statistics;

/// The statistics window's figures and its chart of the income rate over the last hour of play,
/// written from `Statistics::current` every frame while the window shows (its object is active;
/// hidden, it costs nothing). The widgets are made and laid out by the scene assembly; a null one
/// is simply not written.
class StatisticsPanel : public platform::Component {
 public:
  platform::Text* timePlayed = nullptr;
  platform::Text* levelsCompleted = nullptr;
  platform::Text* blocksBroken = nullptr;
  platform::Text* moneyEarned = nullptr;
  platform::Text* prestiges = nullptr;
  platform::Text* bestIncomeRate = nullptr;
  platform::Text* ballsBought = nullptr;
  platform::Text* gemsEarned = nullptr;

  /// One bar per minute of the chart, oldest first, each anchored to the chart's bottom edge:
  /// its height is set, and a bar with nothing to show is hidden.
  std::vector<platform::GameObject*> bars;
  float chartHeight = 0.0f;             ///< canvas units a full bar stands
  platform::Text* chartTop = nullptr;   ///< the rate at the top of the chart; empty while no bar shows
  platform::Text* chartNote = nullptr;  ///< what an empty chart says; shown only while it is empty

  void Update() override;
  void Render(const Statistics& statistics);

 private:
  void RenderFigures(const Statistics& statistics);
  void RenderChart(const Statistics& statistics);
};
