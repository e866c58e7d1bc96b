#pragma once

#include <cstddef>
#include <deque>
#include <vector>

/// The income chart's bars, scaled to the largest sample so the best minute reaches the top.
struct IncomeChart {
  /// The rate the top of the chart stands for: the largest sample, 0 when no sample is above 0.
  double top = 0.0;
  /// One height per slot as a share of the chart's height, from 0 to 1, oldest slot first. The
  /// newest sample sits in the last slot; slots older than the first sample are 0.
  std::vector<float> heights;
  /// How many slots hold a sample.
  std::size_t samples = 0;
};

/// Lays the newest `slots` samples out right-aligned in `slots` bars. Samples that are not a
/// positive finite number count as 0. An empty history gives all-zero bars and a top of 0, and a
/// flat one (every sample the same positive rate) bars of full height.
IncomeChart ScaleIncomeChart(const std::deque<double>& history, std::size_t slots);
