/*
 * Two passes over the newest samples: the first finds the peak, the second divides each sample by
 * it.
 */
#include "ui/IncomeChart.h"

#include <algorithm>
#include <cmath>

namespace {

double Usable(double rate) { return std::isfinite(rate) && rate > 0.0 ? rate : 0.0; }

}  // namespace

IncomeChart ScaleIncomeChart(const std::deque<double>& history, std::size_t slots) {
  IncomeChart chart;
  chart.heights.assign(slots, 0.0f);
  chart.samples = std::min(history.size(), slots);
  const auto newest = history.end() - static_cast<std::ptrdiff_t>(chart.samples);

  for (auto sample = newest; sample != history.end(); ++sample) chart.top = std::max(chart.top, Usable(*sample));
  // Leaving here keeps every bar at 0 and avoids dividing by a zero top.
  if (chart.top <= 0.0) return chart;

  // Right-aligned: the last slot is the latest minute, as the chart's "now" under it says.
  std::size_t slot = slots - chart.samples;
  // Samples 10, 20, 40 in 5 slots start at slot 2 and become 0.25, 0.5, 1.
  for (auto sample = newest; sample != history.end(); ++sample, ++slot) {
    chart.heights[slot] = static_cast<float>(Usable(*sample) / chart.top);
  }
  return chart;
}
