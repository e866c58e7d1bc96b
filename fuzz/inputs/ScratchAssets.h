#pragma once

#include <filesystem>
#include <string>
#include <string_view>

/// A private assets folder for one fuzzing process: every shipped asset is linked in unchanged,
/// except the level maps, which the harness may replace one by one and put back. The folder is
/// made at construction under the system's temporary folder (named after the process, so several
/// fuzzing processes never share one) and removed at destruction.
class ScratchAssets {
 public:
  explicit ScratchAssets(std::string_view purpose);
  ~ScratchAssets();
  ScratchAssets(const ScratchAssets&) = delete;
  ScratchAssets& operator=(const ScratchAssets&) = delete;

  const std::filesystem::path& root() const { return root_; }
  /// Replaces the map LevelMaps/<stem>.json with `text`, byte for byte.
  void WriteMap(const std::string& stem, std::string_view text) const;
  /// Puts the shipped map LevelMaps/<stem>.json back (a link to it); a stem with no shipped map
  /// is removed.
  void RestoreMap(const std::string& stem) const;

 private:
  std::filesystem::path shipped_;
  std::filesystem::path root_;
};
