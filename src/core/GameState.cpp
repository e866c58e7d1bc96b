#include "core/GameState.h"

#include <cmath>
#include <limits>

#include "core/BallList.h"
#include "core/Epoch.h"
#include "core/GameEvents.h"
#include "core/NumberFormatter.h"
#include "core/Rounding.h"
#include "persistence/SaveManager.h"
#include "platform/Widgets.h"
#include "playfield/Game.h"
#include "progression/BoostManager.h"
#include "progression/PerksManager.h"
#include "progression/PrestigeManager.h"
#include "rewards/Bomb.h"
#include "rewards/DailyBonus.h"
#include "rewards/IncomeBoost.h"
#include "rewards/OfflineEarnings.h"
#include "ui/Toast.h"

namespace {

void SetText(platform::Text* widget, const std::string& text) {
  if (widget != nullptr) widget->text = text;
}

/// The "max_idle_time" and "level_completion" boosts; 0 while the boosts panel is not built.
float BoostValue(const std::string& code) {
  return BoostManager::current != nullptr ? BoostManager::current->ValueOf(code) : 0.0f;
}

}  // namespace

GameState::GameState() : ballState(NewRoster()) {}

OrderedMap<std::string, BallInfo> GameState::NewRoster() {
  OrderedMap<std::string, BallInfo> roster;
  roster.insert("basic", BallInfo::FromTables(1, Constants::BASE_PRICES[0], Constants::BALL_VALUES.at("basic")));
  return roster;
}

void GameState::Awake() {
  lastGainsCheck = Epoch::Current();
  multipliers = Multipliers(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
}

void GameState::OnDestroy() {
  // Handlers left on a bus that outlives us would call into a destroyed component.
  if (bus_ != nullptr && bus_ == GameEvents::current) {
    bus_->onNumberOfBallsIncreased.Unsubscribe(ballsSubscription_);
    bus_->onMoneyChange.Unsubscribe(moneySubscription_);
    bus_->onGemsChange.Unsubscribe(gemsSubscription_);
  }
  bus_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Start-up

void GameState::Start() {
  // The save first, so that every panel fills in only what the save did not hold.
  if (SaveManager::current != nullptr) SaveManager::current->LoadGameState();
  if (BoostManager::current != nullptr) BoostManager::current->LoadData();
  if (PrestigeManager::current != nullptr) PrestigeManager::current->LoadData();

  RenderHeader();
  UpdateMoneyPerSec();
  DrawEveryPanel();

  if (DailyBonus::current != nullptr) DailyBonus::current->Check();
  if (OfflineEarnings::current != nullptr) OfflineEarnings::current->ProcessOfflineEarnings(wentOffline);
  UpdateBallCountText();

  // Subscribed once everything is drawn, and ahead of every other part's handlers: their start
  // steps run after this one, so they read balances this component has already updated.
  SubscribeToBus();
  if (Bomb::current != nullptr) Bomb::current->ChangeButtonState();
}

void GameState::DrawEveryPanel() {
  if (BoostManager::current != nullptr) BoostManager::current->Render();
  if (PrestigeManager::current != nullptr) {
    PrestigeManager::current->Render();
    PrestigeManager::current->RenderPerks();
  }
  if (PerksManager::current != nullptr) {
    PerksManager::current->RenderClaimed();
    PerksManager::current->RenderCurrent();
    PerksManager::current->UpdateAvailablePerks();
  }
  if (BallList::current != nullptr) BallList::current->ReRender();
}

void GameState::SubscribeToBus() {
  bus_ = GameEvents::current;
  if (bus_ == nullptr) {
    Warn("GameState: no event bus; money, gem and ball changes will not reach the game state");
    return;
  }
  ballsSubscription_ =
      bus_->onNumberOfBallsIncreased.Subscribe([this](const std::string& kind) { IncreaseNumberOfBalls(kind); });
  moneySubscription_ = bus_->onMoneyChange.Subscribe(
      [this](std::int64_t change, bool countsAsAnIncome) { ChangeMoney(change, countsAsAnIncome); });
  gemsSubscription_ = bus_->onGemsChange.Subscribe([this](std::int32_t change) { ChangeGems(change); });
}

// ---------------------------------------------------------------------------------------------
// Money and gems

std::int64_t GameState::GetIncome(std::int64_t change) const {
  const int boost = IncomeBoost::current != nullptr ? IncomeBoost::current->multiplier : 1;
  // Single precision on purpose, step by step: players' incomes have always been computed so.
  const float withAdBonus = multipliers.adBonus * static_cast<float>(change);
  const float withBoost = withAdBonus * static_cast<float>(boost);
  return RoundToLong(static_cast<double>(withBoost));
}

void GameState::ChangeMoney(std::int64_t change, bool countsAsAnIncome) {
  const std::int64_t income = GetIncome(change);
  money += countsAsAnIncome ? income : change;
  RenderMoney();

  // Spending changes the balance only; every gain counts toward prestige, multiplied even when it
  // is a fixed amount such as a level bonus.
  if (change >= 1) {
    totalEarned += income;
    if (PrestigeManager::current != nullptr) PrestigeManager::current->Render();
    if (countsAsAnIncome) {
      gainsIn10sec += income;
      MeasureIncomeRate();
    }
  }

  if (BallList::current != nullptr) BallList::current->ChangeAllButtonStates();
}

void GameState::MeasureIncomeRate() {
  // The window closes only when income arrives: after a long pause the first income is divided
  // by the whole pause, and the shown rate drops accordingly.
  const std::int32_t elapsed = Epoch::SecondsElapsed(lastGainsCheck);
  if (elapsed < 5) return;
  moneyPerSec = static_cast<double>(gainsIn10sec) / static_cast<double>(elapsed);
  UpdateMoneyPerSec();
  lastGainsCheck = Epoch::Current();
  gainsIn10sec = 0;
}

void GameState::ChangeGems(std::int32_t change) {
  // Held inside 32 bits: a damaged save near the limit must not wrap the balance negative.
  gems = HoldInRange<std::int32_t>(static_cast<double>(static_cast<std::int64_t>(gems) + change));
  SetText(gemText, NumberFormatter::format(gems));
}

// ---------------------------------------------------------------------------------------------
// The roster

BallInfo* GameState::FindBall(const std::string& kind) {
  return const_cast<BallInfo*>(static_cast<const GameState*>(this)->FindBall(kind));
}

const BallInfo* GameState::FindBall(const std::string& kind) const {
  std::size_t anywhere = 0;
  return FindBall(kind, anywhere);
}

const BallInfo* GameState::FindBall(const std::string& kind, std::size_t& hint) const {
  const auto found = ballState.find(kind, hint);
  if (found != ballState.end()) return &found->second;
  Warn("GameState: no ball kind '" + kind + "' in the roster");
  return nullptr;
}

void GameState::IncreaseNumberOfBalls(const std::string& kind) {
  BallInfo* ball = FindBall(kind);
  if (ball == nullptr) return;
  ball->Buy();
  ownedBalls += 1;
  if (BallList::current != nullptr) BallList::current->ReRender();
  UpdateBallCountText();

  if (ownedBalls < GetMaxBalls() || BallList::current == nullptr) return;
  for (const auto& entry : ballState) BallList::current->ChangeButtonState("count", entry.first, false);
}

void GameState::IncreaseBallSpeed(const std::string& kind) {
  BallInfo* ball = FindBall(kind);
  if (ball == nullptr) return;
  ball->BuySpeed();
  if (BallList::current != nullptr) BallList::current->ReRender(kind);
  if (GameEvents::current != nullptr) GameEvents::current->BallSpeedIncreased(kind);
}

void GameState::IncreaseBallPower(const std::string& kind) {
  BallInfo* ball = FindBall(kind);
  if (ball == nullptr) return;
  ball->BuyPower();
  if (BallList::current != nullptr) BallList::current->ReRender(kind);
  if (GameEvents::current != nullptr) GameEvents::current->BallPowerIncreased(kind);
}

int GameState::GetMaxBalls() const { return maxBalls + TruncateToInt(PrestigeManager::ValueOf("max_balls")); }

int GameState::GetMaxIdleTime() const {
  // Each part is truncated on its own before the sum.
  return maxIdleTime + TruncateToInt(BoostValue("max_idle_time")) +
         TruncateToInt(PrestigeManager::ValueOf("max_idle_time"));
}

// ---------------------------------------------------------------------------------------------
// Texts

void GameState::UpdateMoneyPerSec() {
  SetText(moneyPerSecText, "$" + NumberFormatter::formatFloat(moneyPerSec) + "/sec");
}

void GameState::UpdateBallCountText() {
  SetText(ballCountText, std::to_string(ownedBalls) + "/" + std::to_string(GetMaxBalls()));
}

void GameState::RenderMoney() { SetText(moneyText, "$" + NumberFormatter::format(money)); }

void GameState::RenderLevelProgress() {
  if (levelSlider == nullptr) return;
  // The maximum first: the slider is read as value / maximum.
  levelSlider->maxValue = static_cast<float>(nextPerkLevel - previousPerkLevel);
  levelSlider->value = static_cast<float>(level - previousPerkLevel);
}

void GameState::RenderHeader() {
  RenderMoney();
  SetText(gemText, NumberFormatter::format(gems));
  SetText(levelText, std::to_string(level));
  RenderLevelProgress();
}

// ---------------------------------------------------------------------------------------------
// Levels

int GameState::getLevelTargetValue(int levelNumber) const {
  // The power is taken in double and narrowed: that is the correctly rounded float power, the
  // same on every machine, where powf may differ in the last bit between C libraries.
  const float exponent = static_cast<float>(levelNumber - 1);
  const float growth = static_cast<float>(std::pow(static_cast<double>(levelValueRate), static_cast<double>(exponent)));
  const float value = growth * static_cast<float>(baseLevelValue);

  // From level 171 on the value no longer fits an int; the levels keep the largest one.
  if (!std::isfinite(value) || value >= 2147483648.0f) return std::numeric_limits<int>::max();
  return TruncateToInt(static_cast<double>(value));
}

std::int64_t GameState::GetLevelBonus(std::int64_t levelValue) const {
  float share = Constants::LEVEL_COMPLETION * multipliers.levelCompletion;
  share = share + BoostValue("level_completion");
  share = share + PrestigeManager::ValueOf("level_completion");
  return TruncateToLong(static_cast<double>(share * static_cast<float>(levelValue)));
}

void GameState::FinishLevel(std::int64_t levelValue) {
  level += 1;
  levelsCompleted += 1;
  if (GameEvents::current != nullptr) GameEvents::current->LevelCompleted();
  SetText(levelText, std::to_string(level));
  if (levelSlider != nullptr) levelSlider->value = static_cast<float>(level - previousPerkLevel);
  brokenBlocks = {};

  // A level without value (the game was closed between a bomb and the next level) pays nothing
  // and says nothing, but the level still counts and is saved.
  if (levelValue >= 1) {
    const std::int64_t bonus = GetLevelBonus(levelValue);
    if (GameEvents::current != nullptr) GameEvents::current->ChangeMoney(bonus, false);
    if (Toast::current != nullptr) Toast::current->Show("Level Complete bonus: $" + NumberFormatter::format(bonus));
  }

  if (SaveManager::current != nullptr) SaveManager::current->SaveGameState();
  if (PerksManager::current != nullptr) PerksManager::current->UpdateAvailablePerks();
}

// ---------------------------------------------------------------------------------------------
// Prestige

void GameState::ClearField() {
  if (Game::current != nullptr) Game::current->Reset();
}

void GameState::Reset() {
  ClearField();

  // The world's progress goes back to a new game's.
  level = Constants::LEVEL;
  money = Constants::MONEY;
  gainsIn10sec = 0;
  moneyPerSec = 0.0;
  perkIndex = 0;
  totalEarned = 0;
  lastGainsCheck = Epoch::Current();
  nextPerkLevel = Perks::targets.front();
  previousPerkLevel = 0;
  ownedBalls = Constants::OWNED_BALLS;
  maxBalls = Constants::MAX_BALLS;
  idleIncomeMultiplier = Constants::IDLE_INCOME_MULTIPLIER;
  // The ad bonus is kept: a running bonus or the bought permanent one carries into the new world.
  multipliers = Multipliers(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, multipliers.adBonus);
  RenderHeader();
  // The rate went back to 0 with the world; the header must not keep the old world's figure.
  UpdateMoneyPerSec();
  ballState = NewRoster();
  brokenBlocks = {};

  // The field is cleared once more now that the roster is new; a clear finds nothing left to do
  // when the first one took everything.
  ClearField();
  if (BallList::current != nullptr) BallList::current->Reset();
  if (PerksManager::current != nullptr) PerksManager::current->Reset();
  if (Game::current != nullptr) Game::current->StartLevel();
  if (SaveManager::current != nullptr) SaveManager::current->SaveGameState();
  UpdateBallCountText();
}
