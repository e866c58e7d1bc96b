#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

/// A file written whole or not at all. The bytes go to a new file beside the target (same folder,
/// a name no other writer uses), every write checked; `Commit` makes them durable and renames the
/// new file over the target in one step. Until `Commit` succeeds the target is left exactly as it
/// was, and a file that failed or is destroyed uncommitted removes its temporary.
///
/// The first failure is kept and every later call does nothing, so a writer that cannot check each
/// write itself (a library's output callback) can check `ok()` once at the end. A target that
/// exists but is not a regular file (a device such as /dev/full, a folder) is refused: renaming
/// over it would replace the node instead of writing to it. A symbolic link is written through:
/// the file it names is replaced and the link stays. POSIX only; one thread at a time.
class AtomicFile {
 public:
  /// Creates the temporary file; `ok()` says whether that worked.
  explicit AtomicFile(const std::filesystem::path& target);
  /// Removes the temporary file unless it was committed.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  /// Appends the bytes; false once any step has failed.
  bool Write(std::span<const std::uint8_t> bytes);
  bool Write(std::string_view text);

  /// Flushes the file to the disk, closes it and puts it in place of the target. False, with the
  /// reason in `error()` and the temporary file removed, when this or any earlier step failed.
  bool Commit();

  bool ok() const { return error_.empty(); }
  /// Why the file could not be written, as "cannot write <path>: <reason>"; empty while ok.
  const std::string& error() const { return error_; }
  /// How many bytes were written so far.
  std::uint64_t size() const { return size_; }

 private:
  /// Picks the file that is really replaced: the target, or the file its link names.
  bool ResolveTarget(const std::filesystem::path& target);
  bool OpenTemporary();
  /// Keeps the first failure (with errno's text when `errnum` is not 0) and drops the temporary.
  void Fail(std::string_view reason, int errnum);
  void Discard();

  std::filesystem::path target_;
  std::filesystem::path temporary_;  ///< empty once renamed or removed
  int fd_ = -1;                      ///< open from the constructor until Commit or a failure
  std::uint64_t size_ = 0;
  bool committed_ = false;
  std::string error_;
};

/// The whole of `bytes` at `path`, or the file there left as it was: false, with the reason in
/// `error`, when any write, the flush or the rename fails.
bool WriteFileWhole(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error);
bool WriteFileWhole(const std::filesystem::path& path, std::string_view text, std::string& error);

/// The whole text of a regular file, or nothing when it cannot be read. Anything but a plain file
/// at the path (a folder, a device) counts as unreadable: it is not ours to read, move or replace.
std::optional<std::string> ReadFileWhole(const std::filesystem::path& path);

}  // namespace platform
