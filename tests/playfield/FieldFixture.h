#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Resources.h"
#include "playfield/Block.h"
#include "playfield/Game.h"
#include "support/GameFixture.h"

namespace fieldtest {

namespace fs = std::filesystem;

/// Level maps of a test's own, in a scratch assets folder that the platform reads while this
/// lives; the platform's own resources come back at the end.
class ScratchMaps {
 public:
  ScratchMaps(platform::Platform& platform, platform::Log& log)
      : platform_(platform), previous_(platform.resources), resources_(folder_, &log) {
    fs::create_directories(folder_ / "LevelMaps");
    platform_.resources = &resources_;
  }
  ~ScratchMaps() {
    platform_.resources = previous_;
    fs::remove_all(folder_);
  }
  ScratchMaps(const ScratchMaps&) = delete;
  ScratchMaps& operator=(const ScratchMaps&) = delete;

  void Write(const std::string& jsonFile, const std::string& text) const {
    std::ofstream(folder_ / "LevelMaps" / jsonFile, std::ios::binary) << text;
  }

 private:
  const fs::path folder_ = fs::temp_directory_path() / ("pelloquay-maps-" + std::to_string(::getpid()));
  platform::Platform& platform_;
  platform::Resources* previous_;
  platform::Resources resources_;
};

/// A picture without a single block: one row of empty cells.
inline constexpr const char* kBlankMap = R"({"rows": [{"pixels": ["#######", "#######", "#######"]}]})";
inline constexpr const char* kOneBlockMap = R"({"rows": [{"pixels": ["#######", "#FF0000"]}]})";

inline int WarningsSaying(const platform::Log& log, const std::string& text) {
  int count = 0;
  for (const platform::Log::Entry& entry : log.Captured())
    count += entry.warning && entry.text.find(text) != std::string::npos;
  return count;
}

/// The real game scene with the field's own handles: the running field and game state, a way to
/// start a level afresh, and the blocks still standing.
class FieldFixture : public GameFixture {
 protected:
  Game& game() { return *Game::current; }
  GameState& state() { return *GameState::current; }

  /// Starts the given level afresh, as a load or a prestige would.
  void Restart(int level, int unlocked) {
    game().Reset();
    state().level = level;
    state().unlockedLevels = unlocked;
    state().brokenBlocks.clear();
    game().StartLevel();
    Frames(1);
  }
  std::vector<Block*> LiveBlocks() {
    std::vector<Block*> live;
    for (Block* block : scene->FindComponents<Block>()) {
      if (!block->destroyed) live.push_back(block);
    }
    return live;
  }
};

}  // namespace fieldtest
