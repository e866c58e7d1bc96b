/*
 * Derives the paths that belong to a save and tests others against them: NamesSaveFile compares a
 * candidate with the SaveFileSet paths, and FileBesideSave returns a path only when
 * LeavesItsFolder reports no problem.
 */
#include "platform/SavePaths.h"

#include <system_error>

#include "platform/Log.h"
#include "platform/PathInside.h"

namespace platform {

namespace fs = std::filesystem;

std::array<fs::path, 4> SaveFileSet(const fs::path& save) {
  std::array<fs::path, 4> set;
  constexpr std::array<const char*, 4> kSuffixes = {"", "-wal", "-shm", ".lock"};
  for (std::size_t i = 0; i < set.size(); ++i) {
    set[i] = save;
    // Extends the file name itself, where /= would add a path component: saves/a.db becomes
    // saves/a.db-wal.
    set[i] += kSuffixes[i];
  }
  return set;
}

namespace {

fs::path Normal(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  // Normalizing works on the text alone, so files not made yet compare too.
  return (error ? path : absolute).lexically_normal();
}

}  // namespace

bool NamesSaveFile(const fs::path& candidate, const fs::path& save) {
  // An empty save would leave bare suffixes, matching an unrelated .lock in the working folder.
  if (candidate.empty() || save.empty()) return false;
  const fs::path wanted = Normal(candidate);
  for (const fs::path& member : SaveFileSet(save)) {
    if (wanted == Normal(member)) return true;
    // Another name for the same file: a hard or symbolic link, or a path through a linked folder.
    std::error_code error;
    // On an error, such as neither file existing, this is false and the search goes on.
    if (fs::equivalent(candidate, member, error)) return true;
  }
  return false;
}

std::string LeavesItsFolder(const fs::path& file) {
  // A bare name such as a.log has no parent: the working folder stands in.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const PathInside found = ResolveInside(file, folder);
  if (found.verdict == PathInside::Verdict::Outside)
    return "it leads out of its folder " + folder.string() + " (to " + found.resolved.string() + ")";
  if (found.verdict == PathInside::Verdict::Unfollowable) return found.problem;
  return {};
}

fs::path FileBesideSave(const fs::path& save, const std::string& name, Log& log) {
  fs::path file = save.parent_path() / name;
  if (const std::string problem = LeavesItsFolder(file); !problem.empty()) {
    log.TellWarning("Not using " + file.string() + ": " + problem);
    return {};
  }
  return file;
}

}  // namespace platform
