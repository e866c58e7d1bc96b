#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace platform {
class Log;
class Scene;
}  // namespace platform

/// The headline figures of the game at one moment of game time: one row of the balance table.
struct BalanceRow {
  double seconds = 0.0;  ///< game time since the run started
  int level = 0;
  std::int64_t money = 0;
  std::int64_t totalEarned = 0;
  double moneyPerSec = 0.0;
  int gems = 0;
  int ownedBalls = 0;
  std::vector<std::string> kinds;  ///< the kinds owned, in the order they were added
  int perksClaimed = 0;
  int prestigeLevel = 0;
  int prestigePoints = 0;
  int prestiges = 0;              ///< prestiges made in this run
  std::int64_t blocksBroken = 0;  ///< blocks destroyed in this run, by balls and bombs
};

/// Records how a run progresses, for balance work: a row at the start, one per minute of game
/// time and, through `Finish`, one at the end of a run that stops between two minutes. It reads
/// the game state and the field's block count and changes nothing, so a recorded run plays as one
/// without it; as it counts fixed steps, two runs with the same flags record the same rows.
///
/// Order of use: made after the game's assembly (see `AddBalanceRecorder`), so its start step
/// follows the game state's (the first row shows the loaded game) and, in every frame, its update
/// follows the bot's (a row shows what the bot did in that frame). Main thread only.
class BalanceRecorder : public platform::Component {
 public:
  static constexpr std::int64_t kStepsPerRow = 3000;  ///< one minute of 0.02 s steps

  void Start() override;
  void Update() override;
  /// Adds the row for the moment now, unless the last row is already of this step.
  void Finish();

  const std::vector<BalanceRow>& rows() const { return rows_; }

 private:
  void Record();

  std::vector<BalanceRow> rows_;
  std::int64_t nextRowStep_ = 0;
  std::int64_t lastRowStep_ = -1;  ///< the step of the last row; -1 before the first
  // The run's own counts start from what the save held.
  int prestigeLevelAtStart_ = 0;
  std::int64_t blocksBrokenAtStart_ = 0;
};

/// Puts a recorder into the scene on a top-level object of its own; call it after the bot's.
BalanceRecorder& AddBalanceRecorder(platform::Scene& scene);

/// The column names of the balance table, in the order of `BalanceCsvLine`.
std::string BalanceCsvHeader();
/// One row as a line of comma-separated values (with its line end). The kinds are joined with
/// '+', as a kind's name never holds one; numbers are written in their shortest exact form.
std::string BalanceCsvLine(const BalanceRow& row);
/// The whole table: the header and every row.
std::string BalanceCsv(const std::vector<BalanceRow>& rows);

/// Writes the table whole to `path`, or leaves the file there as it was. Refused when `path` is
/// the save or a file kept beside it (told, nothing written). False, told in the log, when it was
/// not written.
bool WriteBalanceCsv(const std::vector<BalanceRow>& rows, const std::filesystem::path& path,
                     const std::filesystem::path& savePath, platform::Log& log);
