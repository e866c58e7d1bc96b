#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Log;

/// Text, image and sound resources by name ("LevelMaps/monster_10.json", "Balls/ball_2") from the
/// assets folder. Every name is resolved here and nowhere else: it must be a plain relative name
/// (see NameProblem), and the file it reaches, every link followed, must lie inside the assets
/// folder. A refused name reads nothing and is logged by name, like a missing resource.
/// The log, when given, must outlive the Resources.
class Resources {
 public:
  explicit Resources(std::filesystem::path root, Log* log = nullptr);

  /// The first assets folder that exists, in this order: the explicit one (the command-line flag)
  /// when given, the PELLOQUAY_ASSETS environment variable, "assets" beside the executable, the
  /// installed one (InstalledFolder), then, only for a program that runs from the build folder,
  /// the source tree's. An explicit folder that does not exist is reported to the log. When none
  /// exists the last place looked is returned all the same (and logged), so later misses name a
  /// real place to look.
  static std::filesystem::path Locate(const std::string& explicitRoot, const std::filesystem::path& executableDir,
                                      Log* log = nullptr);
  /// Where an install puts the assets: the data folder of its prefix, reached from the folder of
  /// the executable ("<bin>/../share/pelloquay/assets"), so a staged or moved install finds its own.
  static std::filesystem::path InstalledFolder(const std::filesystem::path& executableDir);

  /// No bound on a text resource's size.
  static constexpr std::uintmax_t kNoLimit = std::numeric_limits<std::uintmax_t>::max();
  /// The longest name taken: the game's own are under 40 bytes; a longer one is a damaged or
  /// hostile name, and would only make a long log line.
  static constexpr std::size_t kMaxNameBytes = 200;

  /// The text of a resource: the name as given, or with ".json" or ".txt" appended. Nothing
  /// (logged) when it is missing, unreadable or refused, or longer than `maxBytes`: a file that
  /// large is refused by its size before any of it is read.
  std::optional<std::string> LoadText(std::string_view name, std::uintmax_t maxBytes = kNoLimit) const;
  /// The file of an image resource: the name as given, or with ".png" appended; nothing (logged)
  /// when neither exists or the name is refused.
  std::optional<std::filesystem::path> ImagePath(std::string_view name) const;
  /// The regular file a name stands for, every link followed: the name as given, else with each
  /// of `extensions` appended in turn. Nothing, with a log line led by `kind` ("Resource",
  /// "Sound"), when the name is refused, none of them is a file, or the first one there leads out
  /// of the assets folder or through a link that cannot be followed.
  std::optional<std::filesystem::path> FindFile(std::string_view name,
                                                std::initializer_list<std::string_view> extensions,
                                                std::string_view kind = "Resource") const;
  /// Why the name cannot name a resource, or empty when it can: it must not be empty or longer
  /// than kMaxNameBytes, and must be relative, with no ".." component, no backslash (a separator
  /// on Windows) and no control byte (a NUL among them).
  static std::string NameProblem(std::string_view name);
  static bool IsSafeName(std::string_view name) { return NameProblem(name).empty(); }
  const std::filesystem::path& root() const { return root_; }

 private:
  void Report(const std::string& message) const;
  std::filesystem::path root_;
  Log* log_;
};

}  // namespace platform
