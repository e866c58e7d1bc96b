#include "inputs/ScratchAssets.h"

#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

ScratchAssets::ScratchAssets(std::string_view purpose)
    : shipped_(PELLOQUAY_SOURCE_ASSETS),
      root_(fs::temp_directory_path() / ("pelloquay-" + std::string(purpose) + "-" + std::to_string(::getpid()))) {
  fs::remove_all(root_);
  fs::create_directories(root_ / "LevelMaps");
  // Links, not copies: the folder costs nothing to make, and only the maps are ever written.
  for (const fs::directory_entry& entry : fs::directory_iterator(shipped_)) {
    if (entry.path().filename() == "LevelMaps") continue;
    fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
  }
  for (const fs::directory_entry& map : fs::directory_iterator(shipped_ / "LevelMaps"))
    fs::create_symlink(map.path(), root_ / "LevelMaps" / map.path().filename());
}

ScratchAssets::~ScratchAssets() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void ScratchAssets::WriteMap(const std::string& stem, std::string_view text) const {
  const fs::path map = root_ / "LevelMaps" / (stem + ".json");
  // The link is removed first: writing through it would change the shipped map.
  fs::remove(map);
  std::ofstream(map, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

void ScratchAssets::RestoreMap(const std::string& stem) const {
  const std::string name = stem + ".json";
  const fs::path map = root_ / "LevelMaps" / name;
  fs::remove(map);
  if (fs::exists(shipped_ / "LevelMaps" / name)) fs::create_symlink(shipped_ / "LevelMaps" / name, map);
}
