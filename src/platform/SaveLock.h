#pragma once

#include <filesystem>
#include <string>

namespace platform {

class Log;

/// An exclusive lock on "<save>.lock", held for as long as the object lives, so that a second
/// copy of the game never writes the same save. A separate file, because closing any descriptor
/// of the database file itself would drop the locks SQLite holds on it. flock locks belong to
/// the open file description, so a second lock on the same save conflicts in one process too.
class SaveLock {
 public:
  enum class State {
    None,      ///< nothing asked for (an in-memory store)
    Held,      ///< this object holds the lock
    InUse,     ///< another copy holds it
    Unlocked,  ///< the lock file could not be made (logged): the save is used without a lock
  };

  SaveLock() = default;
  /// Takes the lock without waiting; an outcome other than Held or InUse is logged.
  static SaveLock Acquire(const std::filesystem::path& save, Log& log);
  ~SaveLock();
  SaveLock(SaveLock&& other) noexcept;
  SaveLock& operator=(SaveLock&& other) noexcept;
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  State state() const { return state_; }

 private:
  void Release();

  int descriptor_ = -1;
  State state_ = State::None;
};

/// What the player reads when the save is held by another copy of the game.
std::string InUseMessage(const std::filesystem::path& save);

}  // namespace platform
