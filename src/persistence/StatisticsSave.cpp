/*
 * Moves the statistics between the running game and the save store, with a table of keys and
 * fields driving both directions for most counts. Writing stores the values as they stand; reading
 * checks each one, so a bad value costs only itself and adds an entry to the problems list while
 * the rest still loads.
 */
#include "persistence/StatisticsSave.h"

#include <cmath>
#include <string>

#include "persistence/SaveFormat.h"
#include "platform/SaveStore.h"
#include "progression/Statistics.h"

namespace {

using nlohmann::json;

bool UsableRate(double rate) { return std::isfinite(rate) && rate >= 0.0; }

/// The counts in save order, each with the field it fills.
struct CountKey {
  // A reference, so the key must outlive the entry; the keys used here are SaveFormat's own
  // constants.
  const SaveFormat::LongKey& key;
  std::int64_t Statistics::*field;
};
// Write and Read both walk this table, so a count added here is saved and loaded without further
// code.
constexpr CountKey kCounts[] = {
    {SaveFormat::kStatsPlaySteps, &Statistics::playSteps},
    {SaveFormat::kStatsLevelsCompleted, &Statistics::levelsCompleted},
    {SaveFormat::kStatsBlocksBroken, &Statistics::blocksBroken},
    {SaveFormat::kStatsMoneyEarned, &Statistics::moneyEarned},
    {SaveFormat::kStatsPrestiges, &Statistics::prestiges},
    {SaveFormat::kStatsBallsBought, &Statistics::ballsBought},
    {SaveFormat::kStatsGemsEarned, &Statistics::gemsEarned},
};

json HistoryToJson(const std::deque<double>& history) {
  // Starting from an explicit array makes an empty history save as [] and not null, which
  // HistoryFromJson would report as not a list.
  json samples = json::array();
  for (const double rate : history) samples.push_back(rate);
  return samples;
}

std::deque<double> HistoryFromJson(const json& samples, SaveRecords::Problems& problems) {
  std::deque<double> history;
  if (!samples.is_array()) {
    problems.emplace_back("the income history is not a list; the chart starts again empty");
    return history;
  }
  bool dropped = false;
  for (const json& sample : samples) {
    // The type test must come first, because get<double>() throws on a string or null.
    if (!sample.is_number() || !UsableRate(sample.get<double>())) {
      dropped = true;
      continue;
    }
    history.push_back(sample.get<double>());
  }
  if (dropped) problems.emplace_back("the income history holds entries that are not rates; they are left out");
  // Trimming follows the filtering, so dropped entries take no room: a list two over the limit
  // with two bad entries loses no good one.
  if (history.size() > Statistics::kHistoryLength) {
    problems.emplace_back("the income history is longer than an hour; only its last hour is kept");
    while (history.size() > Statistics::kHistoryLength) history.pop_front();
  }
  return history;
}

void ReadCount(const platform::SaveStore& store, const CountKey& count, Statistics& statistics,
               SaveRecords::Problems& problems) {
  // A stored -5 becomes 0 and adds one problem; zero and above pass unchanged.
  std::int64_t value = SaveFormat::Read(store, count.key);
  if (value < 0) {
    problems.push_back("the saved statistic " + std::string(count.key.name) + " is negative; it counts from 0");
    value = 0;
  }
  statistics.*count.field = value;
}

}  // namespace

namespace StatisticsSave {

void Write(platform::SaveStore& store, const Statistics& statistics) {
  for (const CountKey& count : kCounts) SaveFormat::Write(store, count.key, statistics.*count.field);
  SaveFormat::Write(store, SaveFormat::kStatsBestIncomeRate, statistics.bestIncomeRate);
  SaveFormat::Write(store, SaveFormat::kStatsIncomeHistory, HistoryToJson(statistics.incomeHistory));
  SaveFormat::Write(store, SaveFormat::kStatsMinuteIncome, statistics.minuteIncome);
}

void Read(const platform::SaveStore& store, Statistics& statistics, SaveRecords::Problems& problems) {
  for (const CountKey& count : kCounts) ReadCount(store, count, statistics, problems);

  statistics.bestIncomeRate = SaveFormat::Read(store, SaveFormat::kStatsBestIncomeRate);
  if (!UsableRate(statistics.bestIncomeRate)) {
    problems.emplace_back("the saved best income rate is unusable; it counts from 0");
    statistics.bestIncomeRate = 0.0;
  }
  // The empty array is the fallback for a missing key, which therefore loads as an empty history
  // without a problem being reported.
  statistics.incomeHistory =
      HistoryFromJson(SaveFormat::Read(store, SaveFormat::kStatsIncomeHistory, json::array()), problems);
  ReadCount(store, {SaveFormat::kStatsMinuteIncome, &Statistics::minuteIncome}, statistics, problems);
}

}  // namespace StatisticsSave
