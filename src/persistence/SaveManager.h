#pragma once

#include <string>

#include "core/Singleton.h"

namespace platform {
class SaveStore;
}

/// Writes the whole game to the save store and reads it back into every component, and decides
/// when a save happens: every `saveInterval` seconds of frame time, on pause, on quit, and when
/// other parts ask (a finished level, a world reset, a granted purchase). On pause and quit it
/// also schedules the reminder that the offline earnings have reached their maximum. No other
/// part of the game touches the store.
///
/// Order of use: `current` is set at creation, so the game state's start step can call
/// `LoadGameState` before any panel is drawn. It must be created after `OfflineEarnings`: pause,
/// resume and quit reach components in creation order, and on quit the offline earnings still on
/// show must be paid before the last save. The store is the platform's; without one (a bare test
/// scene) nothing is loaded and every save reports false. Main thread only.
class SaveManager : public Singleton<SaveManager> {
 public:
  float saveInterval = 30.0f;  ///< seconds of frame time between periodic saves
  float nextSave = 30.0f;      ///< seconds left until the next periodic save

  /// The periodic save; the overshoot of a long frame is not carried over.
  void Update() override;
  /// Pausing saves and schedules the reminder; resuming clears it and, when the pause save was
  /// written, reloads what the time away changes and settles the offline earnings.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  /// Reads the save into the components, or leaves every component as its creation made it when
  /// there is no save yet. Tells the player when the save was damaged.
  void LoadGameState();
  /// Writes every key in one transaction; returns whether it was written. The first failure of a
  /// run of failures is told to the player.
  bool SaveGameState();
  /// The reminder, due the standard maximum idle time from now.
  void ScheduleNotification();

  /// Saves written by this run of the game.
  int committedSaves() const { return committedSaves_; }

 private:
  platform::SaveStore* Store();
  /// Whether the store holds a game: one opened with it, filled from a backup or an import, or
  /// written by this run.
  bool SaveExists();
  void WriteEveryKey(platform::SaveStore& store);
  void ReportSave(bool committed);
  /// What a save's log lines say it holds: enough to tell one save from the next.
  static std::string SaveMark();
  /// The damaged file moved aside, and whether the game goes on from a backup or anew.
  void TellAboutTheFile(const platform::SaveStore& store);
  void Tell(const std::string& message);
  void LogLine(const std::string& text);

  int committedSaves_ = 0;
  bool paused_ = false;  ///< a pause not yet followed by its resume
  bool pauseSaveCommitted_ = false;
  bool failureTold_ = false;
  bool warnedNoStore_ = false;
};
