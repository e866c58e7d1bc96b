#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Log;

/// Text and image resources by name ("LevelMaps/monster_10.json", "Balls/ball_2") from the assets
/// folder. Names are relative: a name with ".." or an absolute path is refused with a logged error.
class Resources {
 public:
  explicit Resources(std::filesystem::path root, Log* log = nullptr);

  /// The first assets folder found: the given one (flag or PELLOQUAY_ASSETS), then "assets" beside
  /// the executable, then the source tree's.
  static std::filesystem::path Locate(const std::string& explicitRoot, const std::filesystem::path& executableDir);

  /// The text of a resource, or nothing (logged) when it is missing, unreadable or refused.
  std::optional<std::string> LoadText(std::string_view name) const;
  /// The file of an image resource: the name as given, or with ".png" appended.
  std::optional<std::filesystem::path> ImagePath(std::string_view name) const;
  /// Whether the name is safe to resolve under the root.
  static bool IsSafeName(std::string_view name);
  const std::filesystem::path& root() const { return root_; }

 private:
  std::optional<std::filesystem::path> Resolve(std::string_view name) const;
  std::filesystem::path root_;
  Log* log_;
};

}  // namespace platform
