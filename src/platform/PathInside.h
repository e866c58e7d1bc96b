#pragma once

#include <filesystem>
#include <string>

namespace platform {

/// Where a file leads once every link on its way is followed, judged against the folder it must
/// stay in. The one check behind every file the game opens by a name it did not choose itself:
/// resources under the assets folder and the files the game keeps beside the save.
struct PathInside {
  enum class Verdict {
    Inside,        ///< there, and inside the folder: `resolved` is the file to open
    Missing,       ///< nothing at the path (nor at the folder), so nothing to refuse either
    Outside,       ///< it, or a link on its way, leads out of the folder: `resolved` says where
    Unfollowable,  ///< a link that leads nowhere or round in a loop: `problem` says which
  };
  Verdict verdict = Verdict::Missing;
  std::filesystem::path resolved;
  std::string problem;

  bool inside() const { return verdict == Verdict::Inside; }
  /// A refusal worth a log line: the path is there but may not be used.
  bool refused() const { return verdict == Verdict::Outside || verdict == Verdict::Unfollowable; }
};

/// Resolves `path` with every link followed and says whether it lies strictly inside `folder`
/// (itself resolved the same way, so a folder reached through a link is still itself). Compared
/// whole component by component: "/a/bc" is not inside "/a/b". The verdict holds at the moment of
/// the call; a link swapped in afterwards is beyond what a path check can see.
PathInside ResolveInside(const std::filesystem::path& path, const std::filesystem::path& folder);

/// Whether the canonical `path` lies strictly inside the canonical `folder`.
bool LiesInside(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace platform
