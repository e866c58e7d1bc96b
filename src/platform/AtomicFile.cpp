#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Tells apart the temporaries of one process; the process id tells apart those of two.
std::atomic<std::uint64_t> temporaryCount{0};

// How many taken names to step over before giving up: a folder full of leftovers of crashed
// writers is a fault to report, not to search through.
constexpr int kNameAttempts = 100;

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// The rename is only durable once the folder's entry is. A failure here is not reported: the file
// is already whole under its name, and the worst a power cut can then do is undo the rename.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

AtomicFile::AtomicFile(const fs::path& target) : target_(target) {
  if (ResolveTarget(target)) OpenTemporary();
}

AtomicFile::~AtomicFile() {
  if (!committed_) Discard();
}

bool AtomicFile::ResolveTarget(const fs::path& target) {
  std::error_code error;
  if (fs::is_symlink(target, error)) {
    const fs::path named = fs::weakly_canonical(target, error);
    if (error) {
      Fail("cannot follow its link", error.value());
      return false;
    }
    target_ = named;
  }
  const fs::file_status status = fs::status(target_, error);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    Fail("it is not a regular file", 0);
    return false;
  }
  return true;
}

bool AtomicFile::OpenTemporary() {
  // A file that is replaced keeps its permissions; a new one gets the user's usual ones.
  struct stat existing {};
  const bool replacing = ::stat(target_.c_str(), &existing) == 0;

  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    fs::path candidate = target_;
    candidate += "." + std::to_string(::getpid()) + "-" + std::to_string(temporaryCount++) + ".tmp";
    fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) {
      if (errno == EEXIST) continue;
      Fail("cannot create a file beside it", errno);
      return false;
    }
    temporary_ = candidate;
    if (replacing && ::fchmod(fd_, existing.st_mode & 07777) != 0) {
      Fail("cannot give it the old file's permissions", errno);
      return false;
    }
    return true;
  }
  Fail("every temporary name beside it is taken", 0);
  return false;
}

bool AtomicFile::Write(std::span<const std::uint8_t> bytes) {
  if (!ok()) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write of nothing makes no progress: a fault as much as an error is.
      Fail("", written < 0 ? errno : EIO);
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  size_ += done;
  return true;
}

bool AtomicFile::Write(std::string_view text) {
  return Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool AtomicFile::Commit() {
  if (!ok() || committed_) return ok();

  // Durable before it is named: a rename may reach the disk before the data it points to.
  if (::fsync(fd_) != 0) {
    Fail("cannot flush it to the disk", errno);
    return false;
  }
  const int closed = ::close(fd_);
  fd_ = -1;  // closed even when close reports an error
  if (closed != 0) {
    Fail("cannot close it", errno);
    return false;
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    Fail("cannot put it in place", errno);
    return false;
  }
  temporary_.clear();
  committed_ = true;
  SyncFolder(FolderOf(target_));
  return true;
}

void AtomicFile::Fail(std::string_view reason, int errnum) {
  if (ok()) {
    error_ = "cannot write " + target_.string() + ": ";
    error_ += reason;
    if (errnum != 0) error_ += (reason.empty() ? "" : ": ") + std::generic_category().message(errnum);
  }
  Discard();
}

void AtomicFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool WriteFileWhole(const fs::path& path, std::span<const std::uint8_t> bytes, std::string& error) {
  AtomicFile file(path);
  file.Write(bytes);
  const bool written = file.Commit();
  if (!written) error = file.error();
  return written;
}

bool WriteFileWhole(const fs::path& path, std::string_view text, std::string& error) {
  return WriteFileWhole(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

std::optional<std::string> ReadFileWhole(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return std::nullopt;
  std::stringstream contents;
  contents << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return contents.str();
}

}  // namespace platform
