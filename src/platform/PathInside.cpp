#include "platform/PathInside.h"

#include <algorithm>
#include <iterator>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

bool LiesInside(const fs::path& path, const fs::path& folder) {
  // A trailing separator leaves an empty last component ("/a/b/"): it names the same folder.
  auto folderEnd = folder.end();
  if (folderEnd != folder.begin() && std::prev(folderEnd)->empty()) --folderEnd;
  const auto [inFolder, inPath] = std::mismatch(folder.begin(), folderEnd, path.begin(), path.end());
  return inFolder == folderEnd && inPath != path.end();
}

PathInside ResolveInside(const fs::path& path, const fs::path& folder) {
  PathInside result;
  std::error_code error;
  const fs::path root = fs::canonical(folder, error);
  if (error) return result;  // no folder, nothing in it

  // The entry itself, its link not followed: a link that leads nowhere is there, and refused,
  // rather than missing (creating a file through it would create one wherever it points).
  const fs::file_status entry = fs::symlink_status(path, error);
  if (!fs::exists(entry)) return result;

  result.resolved = fs::canonical(path, error);
  if (error) {
    result.verdict = PathInside::Verdict::Unfollowable;
    result.problem = error == std::errc::no_such_file_or_directory
                         ? "it is a link that leads to nothing"
                         : "its links cannot be followed (" + error.message() + ")";
    result.resolved.clear();
    return result;
  }
  result.verdict = LiesInside(result.resolved, root) ? PathInside::Verdict::Inside : PathInside::Verdict::Outside;
  return result;
}

}  // namespace platform
