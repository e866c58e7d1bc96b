#pragma once

#include "persistence/SaveRecords.h"

namespace platform {
class SaveStore;
}
class Statistics;

/// The lifetime statistics in the save: one key per figure and the chart's history as a JSON
/// array, in the block of keys SaveFormat.h gives them.
namespace StatisticsSave {

void Write(platform::SaveStore& store, const Statistics& statistics);

/// Reads every figure into `statistics`. A missing key reads 0 (an empty history), so an older
/// save starts counting at its first load. A count below 0 or a best rate that is not a finite
/// number of at least 0 is reset to 0, history entries that are not such numbers are dropped and
/// only the newest hour is kept; each of these is one entry in `problems`.
void Read(const platform::SaveStore& store, Statistics& statistics, SaveRecords::Problems& problems);

}  // namespace StatisticsSave
