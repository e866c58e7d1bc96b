#include "platform/SavePaths.h"

#include <system_error>

namespace platform {

namespace fs = std::filesystem;

std::array<fs::path, 4> SaveFileSet(const fs::path& save) {
  std::array<fs::path, 4> set;
  constexpr std::array<const char*, 4> kSuffixes = {"", "-wal", "-shm", ".lock"};
  for (std::size_t i = 0; i < set.size(); ++i) {
    set[i] = save;
    set[i] += kSuffixes[i];
  }
  return set;
}

namespace {

fs::path Normal(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  return (error ? path : absolute).lexically_normal();
}

}  // namespace

bool NamesSaveFile(const fs::path& candidate, const fs::path& save) {
  if (candidate.empty() || save.empty()) return false;
  const fs::path wanted = Normal(candidate);
  for (const fs::path& member : SaveFileSet(save)) {
    if (wanted == Normal(member)) return true;
    // Another name for the same file: a hard or symbolic link, or a path through a linked folder.
    std::error_code error;
    if (fs::equivalent(candidate, member, error)) return true;
  }
  return false;
}

}  // namespace platform
