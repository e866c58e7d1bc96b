/*
 * Samples the game state into rows as game time passes and turns those rows into a CSV file. The
 * start step notes the counts the run begins with and takes the first row; each update then
 * compares the fixed-step count with the step the next row is due at. Taking a row sets both the
 * last and the next step, which keeps the closing row from repeating one already taken. The table
 * functions below work on plain rows and need no scene.
 */
#include "app/BalanceRecorder.h"

#include <fmt/format.h>

#include "core/GameState.h"
#include "platform/AtomicFile.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SavePaths.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "playfield/Game.h"

namespace {

std::int64_t BlocksBrokenNow() { return Game::current != nullptr ? Game::current->blocksBroken : 0; }

std::string JoinKinds(const std::vector<std::string>& kinds) {
  std::string joined;
  for (const std::string& kind : kinds) {
    if (!joined.empty()) joined += '+';
    joined += kind;
  }
  return joined;
}

}  // namespace

BalanceRecorder& AddBalanceRecorder(platform::Scene& scene) {
  return scene.CreateObject("balance recorder").AddComponent<BalanceRecorder>();
}

// ---------------------------------------------------------------------------------------------
// Sampling

void BalanceRecorder::Start() {
  if (GameState::current != nullptr) prestigeLevelAtStart_ = GameState::current->prestigeLevel;
  blocksBrokenAtStart_ = BlocksBrokenNow();
  // Due at once: if there is no game state yet, Record returns without moving this on, and Update
  // tries again in each frame until a row is taken.
  nextRowStep_ = GetTime().fixedStepCount();
  Record();
}

void BalanceRecorder::Update() {
  // At or past, not equal: a frame that advances several fixed steps may jump over the exact one.
  if (GetTime().fixedStepCount() >= nextRowStep_) Record();
}

void BalanceRecorder::Finish() {
  if (GetTime().fixedStepCount() != lastRowStep_) Record();
}

void BalanceRecorder::Record() {
  const GameState* state = GameState::current;
  if (state == nullptr) return;
  const std::int64_t step = GetTime().fixedStepCount();

  BalanceRow row;
  row.seconds = GetTime().gameTime();
  row.level = state->level;
  row.money = state->money;
  row.totalEarned = state->totalEarned;
  row.moneyPerSec = state->moneyPerSec;
  row.gems = state->gems;
  row.ownedBalls = state->ownedBalls;
  for (const auto& entry : state->ballState) row.kinds.push_back(entry.first);
  row.perksClaimed = state->perkIndex;
  row.prestigeLevel = state->prestigeLevel;
  row.prestigePoints = state->prestigePoints;
  // A save loaded at prestige level 2 that has reached 5 gives 3 prestiges for this run.
  row.prestiges = state->prestigeLevel - prestigeLevelAtStart_;
  row.blocksBroken = BlocksBrokenNow() - blocksBrokenAtStart_;
  rows_.push_back(std::move(row));

  lastRowStep_ = step;
  // Counted from the step this row was taken at, not the one it was due at: a row due at 3000 but
  // taken at 3002 puts the next at 6002.
  nextRowStep_ = step + kStepsPerRow;
}

// ---------------------------------------------------------------------------------------------
// The table

std::string BalanceCsvHeader() {
  return "seconds,level,money,totalEarned,moneyPerSec,gems,ownedBalls,kindCount,kinds,perksClaimed,prestigeLevel,"
         "prestigePoints,prestiges,blocksBroken\n";
}

std::string BalanceCsvLine(const BalanceRow& row) {
  // The values must keep the order of the header's fourteen names; the eighth, kindCount, is the
  // size of the list that the ninth joins, so no kinds give 0 and an empty field.
  return fmt::format("{},{},{},{},{},{},{},{},{},{},{},{},{},{}\n", row.seconds, row.level, row.money, row.totalEarned,
                     row.moneyPerSec, row.gems, row.ownedBalls, row.kinds.size(), JoinKinds(row.kinds),
                     row.perksClaimed, row.prestigeLevel, row.prestigePoints, row.prestiges, row.blocksBroken);
}

std::string BalanceCsv(const std::vector<BalanceRow>& rows) {
  std::string csv = BalanceCsvHeader();
  for (const BalanceRow& row : rows) csv += BalanceCsvLine(row);
  return csv;
}

bool WriteBalanceCsv(const std::vector<BalanceRow>& rows, const std::filesystem::path& path,
                     const std::filesystem::path& savePath, platform::Log& log) {
  // Checked before anything is written, as the table would otherwise replace the player's save.
  if (platform::NamesSaveFile(path, savePath)) {
    log.TellWarning("Balance table not written: " + path.string() + " is the save " + savePath.string() +
                    " or a file kept beside it; name another file for --csv");
    return false;
  }
  std::string error;
  if (!platform::WriteFileWhole(path, BalanceCsv(rows), error)) {
    log.TellWarning("Balance table not written: " + error);
    return false;
  }
  return true;
}
