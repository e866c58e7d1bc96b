#include "platform/SaveLock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/Log.h"
#include "platform/SaveConnection.h"
#include "platform/SavePaths.h"

namespace platform {

SaveLock SaveLock::Acquire(const std::filesystem::path& save, Log& log) {
  const std::filesystem::path file = SaveFileSet(save)[3];
  SaveLock lock;
  // O_NONBLOCK: a FIFO left at the lock's name must not hang the start. O_NOFOLLOW: the lock is
  // the game's own file, never one a link at its name leads to (nor made wherever it points).
  lock.descriptor_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644);
  struct stat info {};
  const bool regular = lock.descriptor_ >= 0 && ::fstat(lock.descriptor_, &info) == 0 && S_ISREG(info.st_mode);
  if (!regular) {
    log.Warning(fmt::format("Could not make the lock file {} ({}): another copy of the game could use the same save",
                            Utf8(file), lock.descriptor_ < 0 ? std::strerror(errno) : "not a regular file"));
    lock.Release();
    lock.state_ = State::Unlocked;
    return lock;
  }

  if (::flock(lock.descriptor_, LOCK_EX | LOCK_NB) == 0) {
    lock.state_ = State::Held;
    return lock;
  }
  const int error = errno;
  lock.Release();
  lock.state_ = error == EWOULDBLOCK ? State::InUse : State::Unlocked;
  if (lock.state_ == State::Unlocked)
    log.Warning(fmt::format("Could not lock {} ({}): another copy of the game could use the same save", Utf8(file),
                            std::strerror(error)));
  return lock;
}

SaveLock::~SaveLock() { Release(); }

SaveLock::SaveLock(SaveLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), state_(std::exchange(other.state_, State::None)) {}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
  if (this != &other) {
    Release();
    descriptor_ = std::exchange(other.descriptor_, -1);
    state_ = std::exchange(other.state_, State::None);
  }
  return *this;
}

void SaveLock::Release() {
  // Closing the descriptor drops the lock; the file stays, as removing it would race a copy
  // that is opening it at this moment.
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

std::string InUseMessage(const std::filesystem::path& save) {
  return fmt::format("The save {} is in use by another copy of the game", Utf8(save));
}

}  // namespace platform
