/*
 * Puts bytes on disk only when they differ from what is there: the comparison runs first, and a
 * match returns before any folder or file is touched.
 */
#include "authoring/WriteIfChanged.h"

#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace {

bool HoldsExactly(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored)) return false;
  // Comparing sizes first means only a file of equal length is read. If the size can't be had,
  // file_size returns the largest value, which counts as different.
  if (std::filesystem::file_size(path, ignored) != bytes.size()) return false;

  std::ifstream in(path, std::ios::binary);
  std::vector<char> old(bytes.size());
  in.read(old.data(), static_cast<std::streamsize>(old.size()));
  return in.gcount() == static_cast<std::streamsize>(old.size()) &&
         (bytes.empty() || std::memcmp(old.data(), bytes.data(), bytes.size()) == 0);
}

}  // namespace

WriteOutcome WriteIfChanged(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                            std::string& error) {
  if (HoldsExactly(path, bytes)) return WriteOutcome::Unchanged;

  std::error_code failure;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), failure);
  if (failure) {
    error = "cannot create the folder " + path.parent_path().string() + ": " + failure.message();
    return WriteOutcome::Failed;
  }

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so a failure that shows up only at the flush is still
  // caught by the test below.
  out.close();
  if (!out) {
    error = "cannot write " + path.string();
    return WriteOutcome::Failed;
  }
  return WriteOutcome::Written;
}
