#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Log;

/// Text and image resources by name ("LevelMaps/monster_10.json", "Balls/ball_2") from the assets
/// folder. Names are relative: a name with ".." or an absolute path is refused with a logged error.
/// The log, when given, must outlive the Resources.
class Resources {
 public:
  explicit Resources(std::filesystem::path root, Log* log = nullptr);

  /// The first assets folder that exists, in this order: the explicit one (the command-line flag)
  /// when given, the PELLOQUAY_ASSETS environment variable, "assets" beside the executable,
  /// "../assets" from the executable (a build folder inside the source tree), then the source
  /// tree's. An explicit folder that does not exist is reported to the log. When none exists the
  /// source tree's is returned all the same, so later misses name a real place to look.
  static std::filesystem::path Locate(const std::string& explicitRoot, const std::filesystem::path& executableDir,
                                      Log* log = nullptr);

  /// No bound on a text resource's size.
  static constexpr std::uintmax_t kNoLimit = std::numeric_limits<std::uintmax_t>::max();

  /// The text of a resource: the name as given, or with ".json" or ".txt" appended. Nothing
  /// (logged) when it is missing, unreadable or refused, or longer than `maxBytes`: a file that
  /// large is refused by its size before any of it is read.
  std::optional<std::string> LoadText(std::string_view name, std::uintmax_t maxBytes = kNoLimit) const;
  /// The file of an image resource: the name as given, or with ".png" appended; nothing (logged)
  /// when neither exists or the name is refused.
  std::optional<std::filesystem::path> ImagePath(std::string_view name) const;
  /// Whether the name is safe to resolve under the root: not empty, relative, no ".." component,
  /// no backslash (a separator on Windows) and no NUL byte.
  static bool IsSafeName(std::string_view name);
  const std::filesystem::path& root() const { return root_; }

 private:
  /// The name under the root, or nothing (logged) when it is refused.
  std::optional<std::filesystem::path> Resolve(std::string_view name) const;
  void Report(const std::string& message) const;
  std::filesystem::path root_;
  Log* log_;
};

}  // namespace platform
