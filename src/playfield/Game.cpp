#include "playfield/Game.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>

#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/HtmlColor.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/ViewMapping.h"
#include "platform/Widgets.h"
#include "playfield/Block.h"
#include "playfield/Grid.h"
#include "playfield/PixelRows.h"

namespace {

/// The pause between a bomb clearing the field and the next level.
constexpr float kBlowUpPause = 0.8f;
/// The largest level map file read: the biggest picture the grid holds takes about 10 KB, and a
/// file far larger is a mistake that must not take the game's memory with it.
constexpr std::uintmax_t kMaxMapBytes = 1 << 20;
/// How much of a bad colour text the log shows; a colour is at most 9 characters, a name 20.
constexpr std::size_t kShownColourBytes = 40;

/// Every occurrence of `what` in `text` removed.
std::string Without(std::string text, const std::string& what) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
  return text;
}

}  // namespace

void Game::Awake() {
  for (const platform::Template& recipe : ballPrefabList) ballPrefabs.insert_or_assign(recipe.tag, recipe);
}

void Game::Start() {
  // Subscribed first, before anything can buy a ball: a new ball joins the running field.
  if (GameEvents::current != nullptr) {
    ballsSubscription_ =
        GameEvents::current->onNumberOfBallsIncreased.Subscribe([this](const std::string& kind) { AddBall(kind); });
  }
  levels = Levels();
  SetSizes();
  AddWalls();
  StartLevel();
}

void Game::OnDestroy() {
  if (GameEvents::current != nullptr) GameEvents::current->onNumberOfBallsIncreased.Unsubscribe(ballsSubscription_);
}

// ---------------------------------------------------------------------------------------------
// Layout

Game::Measures Game::Measure() const {
  const platform::Screen screen = GetScene().screen();
  Measures m;
  m.w = static_cast<float>(screen.width);
  m.h = static_cast<float>(screen.height);
  m.s = m.w / platform::Canvas::kReferenceWidth;
  m.top = topPanel != nullptr ? topPanel->rect.sizeDelta.y : 0.0f;
  m.bottom = bottomPanel != nullptr ? bottomPanel->rect.sizeDelta.y : 0.0f;
  return m;
}

void Game::SetSizes() {
  const Measures m = Measure();
  constexpr float kCameraHeight = platform::ViewMapping::kCameraHeight;
  screenWidthInUnits = m.w / m.h * kCameraHeight;
  heightInUnits = ((m.h - m.s * m.bottom) - m.s * m.top) / m.h * kCameraHeight;
  blockUnit = heightInUnits / gridSizeY;

  Owner().rect.sizeDelta = {screenWidthInUnits, heightInUnits};
  if (gridObject != nullptr) {
    gridObject->rect.sizeDelta = {blockUnit * gridSizeX, heightInUnits};
    grid = gridObject->GetComponent<Grid>();
  }
  if (grid != nullptr) grid->SetValues(gridSizeX, gridSizeY, blockUnit);
}

void Game::AddWalls() {
  const Measures m = Measure();
  constexpr float kCameraHeight = platform::ViewMapping::kCameraHeight;
  constexpr float kHalfCameraHeight = kCameraHeight / 2.0f;
  // Each wall's inner face lies on an edge of the field.
  const struct {
    platform::Vec3 at;
    platform::Vec2 size;
  } walls[] = {{{0.0f, -((m.s * m.bottom / m.h) * -kCameraHeight + kHalfCameraHeight + 0.5f), 1.0f}, {15.0f, 1.0f}},
               {{0.0f, kHalfCameraHeight - (m.s * m.top / m.h) * kCameraHeight + 0.5f, 1.0f}, {15.0f, 1.0f}},
               {{screenWidthInUnits * -0.5f - 0.5f, 0.0f, 1.0f}, {1.0f, 16.0f}},
               {{screenWidthInUnits * 0.5f + 0.5f, 0.0f, 1.0f}, {1.0f, 16.0f}}};
  for (const auto& wall : walls) {
    platform::GameObject& object = GetScene().Instantiate(wallPrefab, wall.at, &Owner());
    object.rect.sizeDelta = wall.size;
    // The template's collider is a unit box: the wall's size is its scale.
    object.SetLocalScale({wall.size.x, wall.size.y, 1.0f});
  }
}

// ---------------------------------------------------------------------------------------------
// Levels

void Game::StartLevel() {
  GameState& state = *GameState::current;
  // Without a grid no picture can be placed: moving on through the levels would change nothing.
  if (grid == nullptr) {
    blocks = 0;
    Warn("The field has no grid: no level can be played and the field stays empty");
    return;
  }

  // A level with nothing left to break (the game was closed during the pause after a bomb, or its
  // picture has no coloured pixel) would never end: it ends at once and the next one is tried.
  // Each unlocked picture is tried once, plus the level resumed with every block broken, whose
  // picture comes round again with nothing broken.
  const int firstLevel = state.level;
  const int tries = std::max(state.unlockedLevels, 1) + (state.brokenBlocks.empty() ? 0 : 1);
  int tried = 1;
  while (PlaceLevel() <= 0) {
    if (tried >= tries) {
      Warn("No level from " + std::to_string(firstLevel) + " to " + std::to_string(state.level) +
           " has a block to place (" + std::to_string(tries) +
           " pictures tried): no level can be played and the field stays empty");
      return;
    }
    GetPlatform().log->Line("level " + std::to_string(state.level) + " has no block left: next level");
    EndLevel();
    ++tried;
  }

  // The count is read again before each ball: AddBall's handlers never change it, but the roster
  // is the one source of truth for how many balls play.
  ballsOutsidePicture_ = 0;
  for (const auto& [kind, info] : state.ballState) {
    for (int i = 0; i < state.ballState.at(kind).count; ++i) AddBall(kind);
  }
  // A ball starting beside a small picture is normal: one line a level, not one a ball.
  if (ballsOutsidePicture_ > 0) {
    GetPlatform().log->Line("level {}: {} of {} balls start outside the picture", state.level, ballsOutsidePicture_,
                            state.ownedBalls);
  }
}

std::int32_t Game::PlaceLevel() {
  const GameState& state = *GameState::current;
  const int unlocked = std::max(state.unlockedLevels, 1);
  const int count = static_cast<int>(levels.levels.size());
  int index = (state.level - 1) % unlocked;
  if (index < 0) index += unlocked;
  if (index >= count) {
    Warn("Level picture " + std::to_string(index + 1) + " is not in the catalogue; playing the last one");
    index = count - 1;
  }

  currentLevel = levels.levels[static_cast<std::size_t>(index)];
  // A picture that cannot be read (already logged, naming its file) must not stop the game: the
  // level is played on a plain stand-in picture instead. A valid map with no rows is played as
  // it is, a level with no blocks.
  currentLevel.pixels = ReadPixels(currentLevel).value_or(StandInPixels());
  blocks = grid->LoadLevel(currentLevel);
  return blocks;
}

std::vector<std::vector<std::string>> Game::StandInPixels() {
  // Six rows of ten, in the colours of a rainbow.
  const char* colours[] = {"#E64646", "#F0A032", "#F0DC3C", "#50C85A", "#468CE6", "#A05ADC"};
  std::vector<std::vector<std::string>> rows;
  for (const char* colour : colours) rows.emplace_back(10, colour);
  return rows;
}

void Game::NextLevel() {
  EndLevel();
  StartLevel();
}

void Game::EndLevel() {
  blocks = 0;
  DestroyObjects();
  GameState::current->FinishLevel(grid != nullptr ? grid->gridValue : 0);
}

platform::Routine Game::DelayedNextLevel() {
  co_await platform::WaitSeconds{kBlowUpPause};
  changingLevel_ = false;
  NextLevel();
}

void Game::BlockDestroyed(std::int32_t value) {
  blocks -= 1;
  ++blocksBroken;
  if (GameEvents::current != nullptr) {
    GameEvents::current->BlockDestroyed();
    GameEvents::current->ChangeMoney(value, true);
  }
  if (blocks <= 0) NextLevel();
}

void Game::BlowUpLevel() {
  if (changingLevel_) return;
  changingLevel_ = true;
  for (Block* block : GetScene().FindComponents<Block>()) {
    if (block->destroyed) continue;
    const std::int32_t value = block->DestoryBlock(false);
    blocks -= 1;
    ++blocksBroken;
    if (GameEvents::current != nullptr) {
      GameEvents::current->BlockDestroyed();
      GameEvents::current->ChangeMoney(value, false);
    }
  }
  StartRoutine(DelayedNextLevel());
}

// ---------------------------------------------------------------------------------------------
// Balls

bool Game::IsOpen(Cell cell) const {
  const int mapRow = static_cast<int>(gridSizeY) - 1 - cell.y;
  const auto& pixels = currentLevel.pixels;
  if (mapRow < 0 || mapRow >= static_cast<int>(pixels.size())) return true;
  const auto& row = pixels[static_cast<std::size_t>(mapRow)];
  return cell.x < 0 || cell.x >= static_cast<int>(row.size()) || row[static_cast<std::size_t>(cell.x)] == kEmptyPixel;
}

Game::Cell Game::DrawBallCell() {
  platform::Random& random = *GetPlatform().random;
  const int columns = static_cast<int>(gridSizeX);
  const int rows = static_cast<int>(gridSizeY);
  for (int attempt = 0; attempt < maxBallCellDraws; ++attempt) {
    const Cell cell{random.Range(0, columns - 1), random.Range(0, rows - 1)};
    const int mapRow = rows - 1 - cell.y;
    const auto& pixels = currentLevel.pixels;
    if (mapRow < 0 || mapRow >= static_cast<int>(pixels.size()) ||
        cell.x >= static_cast<int>(pixels[static_cast<std::size_t>(mapRow)].size())) {
      ++ballsOutsidePicture_;
      return cell;
    }
    const auto& row = pixels[static_cast<std::size_t>(mapRow)];
    if (row[static_cast<std::size_t>(cell.x)] == kEmptyPixel) return cell;
  }

  // Every cell drawn was coloured. The bottom row of the grid lies below any picture shorter
  // than the grid; a picture as tall as the grid may fill it too, and then the first empty cell
  // of the drawing range, from the bottom up, is taken.
  const std::string tries = std::to_string(maxBallCellDraws);
  const Cell fallback{random.Range(0, columns - 1), 0};
  if (IsOpen(fallback)) {
    Warn("No empty cell for a ball in " + tries + " draws: it starts at (" + std::to_string(fallback.x) +
         ", 0) in the bottom row");
    return fallback;
  }
  for (int y = 0; y < rows - 1; ++y) {
    for (int x = 0; x < columns - 1; ++x) {
      if (!IsOpen({x, y})) continue;
      Warn("No empty cell for a ball in " + tries + " draws nor in the bottom row: it starts at the empty cell (" +
           std::to_string(x) + ", " + std::to_string(y) + ")");
      return {x, y};
    }
  }
  Warn("There is no empty cell anywhere in the grid for a ball: it starts on a block at (" +
       std::to_string(fallback.x) + ", 0)");
  return fallback;
}

void Game::AddBall(const std::string& kind) {
  const auto found = ballPrefabs.find(kind);
  if (found == ballPrefabs.end()) {
    Warn("No ball template for the kind \"" + kind + "\"");
    return;
  }
  const Cell cell = DrawBallCell();
  const float x = (static_cast<float>(cell.x) + 0.5f) * blockUnit - (gridSizeX * 0.5f - 0.5f) * blockUnit;
  const float y = (static_cast<float>(cell.y) + 0.5f) * blockUnit - (gridSizeY * 0.5f - 0.5f) * blockUnit;
  GetScene().Instantiate(found->second, {x, y, 0.0f}, &Owner());
}

void Game::RemoveBall(const std::string& kind) {
  platform::GameObject* ball = GetScene().FindWithTag(kind);
  if (ball == nullptr) return;
  GetScene().Destroy(*ball);
  GetPlatform().log->Line("ball destroyed");
}

// ---------------------------------------------------------------------------------------------
// Clearing

void Game::DestroyObjects() {
  for (const char* tag : {"basic", "ping_pong", "wrecking", "sniper", "scatter", "gem", "scatter_small"}) {
    for (platform::GameObject* object : GetScene().FindAllWithTag(tag)) GetScene().Destroy(*object);
  }
}

void Game::DestroyBlocks() {
  for (platform::GameObject* object : GetScene().FindAllWithTag("block")) GetScene().Destroy(*object);
}

void Game::Reset() {
  DestroyObjects();
  DestroyBlocks();
  blocks = 0;
}

// ---------------------------------------------------------------------------------------------
// Pixel maps

std::string Game::JsonFileToString(const std::string& path) const {
  platform::Resources* resources = GetPlatform().resources;
  if (resources == nullptr) return {};
  const std::string name = "LevelMaps/" + Without(path, ".json");
  return resources->LoadText(name, kMaxMapBytes).value_or(std::string());
}

std::vector<std::vector<std::string>> Game::LoadPixels(const LevelStruct& level) const {
  return ReadPixels(level).value_or(std::vector<std::vector<std::string>>());
}

std::optional<std::vector<std::vector<std::string>>> Game::ReadPixels(const LevelStruct& level) const {
  const std::string standIn = ": its level is played on a stand-in picture";
  std::vector<std::vector<std::string>> rows;
  // Nothing may escape from here but this logged path: not a parse error, not a failed
  // allocation on a map the size check let through.
  try {
    const std::string text = JsonFileToString(level.jsonFile);
    if (text.empty()) {
      Warn("The level map " + level.jsonFile + " is missing, empty or over " + std::to_string(kMaxMapBytes) + " bytes" +
           standIn);
      return std::nullopt;
    }
    // The JSON parser stops at a NUL byte and would play whatever came before it as the whole
    // map: a file with one is damaged, not a shorter picture.
    if (text.find('\0') != std::string::npos) {
      Warn("The level map " + level.jsonFile + " holds a NUL byte at byte " + std::to_string(text.find('\0')) +
           ", so it is damaged" + standIn);
      return std::nullopt;
    }
    PixelRows map = nlohmann::json::parse(text).get<PixelRows>();
    for (Pixels& row : map.rows) rows.push_back(std::move(row.pixels));
  } catch (const nlohmann::json::exception& error) {
    Warn("The level map " + level.jsonFile + " is malformed (" + error.what() + ")" + standIn);
    return std::nullopt;
  } catch (const std::exception& error) {
    Warn("The level map " + level.jsonFile + " could not be read (" + error.what() + ")" + standIn);
    return std::nullopt;
  }
  CropToGrid(level, rows);
  ReportBadColours(level, rows);
  return rows;
}

void Game::ReportBadColours(const LevelStruct& level, const std::vector<std::vector<std::string>>& rows) const {
  int bad = 0;
  const std::string* first = nullptr;
  for (const std::vector<std::string>& row : rows) {
    for (const std::string& pixel : row) {
      if (pixel == kEmptyPixel || platform::ParseHtmlColor(pixel)) continue;
      if (bad++ == 0) first = &pixel;
    }
  }
  if (bad == 0) return;
  // One line for the whole map, with a short, printable sample: the text came from a file.
  Warn("The level map " + level.jsonFile + " has " + std::to_string(bad) +
       " pixels that are not HTML colours, shown in magenta; the first is \"" +
       platform::Excerpt(*first, kShownColourBytes) + "\"");
}

void Game::CropToGrid(const LevelStruct& level, std::vector<std::vector<std::string>>& rows) const {
  // The grid has no cell for what lies beyond it, and a huge picture would cost every frame.
  const auto columns = static_cast<std::size_t>(std::max(gridSizeX, 0.0f));
  const auto height = static_cast<std::size_t>(std::max(gridSizeY, 0.0f));
  std::size_t widest = 0;
  for (const std::vector<std::string>& row : rows) widest = std::max(widest, row.size());
  if (widest <= columns && rows.size() <= height) return;

  Warn("The level map " + level.jsonFile + " is " + std::to_string(widest) + " pixels wide and " +
       std::to_string(rows.size()) + " tall, more than the field's " + std::to_string(columns) + " by " +
       std::to_string(height) + ": only its top-left part is played");
  if (rows.size() > height) rows.resize(height);
  for (std::vector<std::string>& row : rows) {
    if (row.size() > columns) row.resize(columns);
  }
}
