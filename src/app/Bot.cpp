/*
 * Plays the game on its own by pressing the same widgets a person would. Each Update first notes
 * milestones, then stands aside while the pointer is held, an ad shows or a question is open.
 * Otherwise it runs one step of the errand at the front of a queue, and an empty queue is refilled
 * by Decide. A step answers Done, Again or Failed, which moves the errand on, repeats the step on
 * a later frame, or drops the errand and bars its name for a while. Steps run frames after they
 * were queued, so they plan and check again against the live game state.
 */
#include "app/Bot.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "core/BallList.h"
#include "core/BulkPurchase.h"
#include "core/Constants.h"
#include "core/GameState.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RewardedAds.h"
#include "platform/Scene.h"
#include "platform/WidgetPress.h"
#include "platform/Widgets.h"
#include "playfield/Block.h"
#include "playfield/LevelList.h"
#include "progression/PerksManager.h"
#include "progression/PrestigeManager.h"
#include "rewards/IncomeBoost.h"
#include "rewards/OfflineEarnings.h"
#include "services/AdManager.h"
#include "ui/ConfirmDialog.h"

namespace {

/// The levels worth a line in the log when first reached in a run.
constexpr std::array<int, 9> kLevelMilestones{10, 25, 50, 100, 150, 200, 300, 500, 1000};

/// A prestige waits, once the money earned in the world allows it, until the world has slowed down: a level (the last
/// one finished, or the one being played) has taken this long. Before that, playing on still pays more points.
constexpr double kSlowLevelSeconds = 300.0;

std::string ButtonOf(Upgrade upgrade) {
  switch (upgrade) {
    case Upgrade::Ball:
      return "buy_button";
    case Upgrade::Speed:
      return "speed_button";
    case Upgrade::Power:
      return "power_button";
  }
  // The switch has no default, so a compiler can point out an enumerator that has no case; a value
  // without one ends up with the ball button.
  return "buy_button";
}

}  // namespace

Bot& AddBot(platform::Scene& scene) { return scene.CreateObject("bot").AddComponent<Bot>(); }

// ---------------------------------------------------------------------------------------------
// The loop

void Bot::Start() {
  // The values stored here are the baseline for NoteMilestones, which reports only what changed
  // since. Without them, kinds, perks and prestiges loaded from a save would count as gained in
  // this run.
  const GameState* state = GameState::current;
  if (state == nullptr) return;
  // A run that starts from a save counts its milestones from where the save stood.
  while (levelMilestone_ < kLevelMilestones.size() && state->level >= kLevelMilestones[levelMilestone_]) {
    // A save at level 60 passes 10, 25 and 50 here, so the next level to be logged is 100.
    ++levelMilestone_;
  }
  kindsSeen_ = state->ballState.size();
  perksSeen_ = state->perkIndex;
  prestigeSeen_ = state->prestigeLevel;
  levelSeen_ = state->level;
  levelStartStep_ = GetTime().fixedStepCount();
  // A bonus already running at the start is taken as seen and does not enter the tally.
  adBonusSeen_ = AdManager::current != nullptr && AdManager::current->isBonusActive;
}

void Bot::Update() {
  if (GameState::current == nullptr) return;
  // Runs before the early returns below, so progress made while a person plays or an ad shows is
  // still noted, and the level timer is up to date when Decide reads it.
  NoteMilestones();
  // A held pointer means someone is in the middle of a press or drag. The queue is kept, and the
  // bot goes on with the same step after the release.
  if (GetScene().pointer().Held()) return;
  // An ad covers the game and takes every tap: the bot waits for its end, as a person does.
  if (AdShowing()) return;
  // A question open over the game was asked by the person at the window (the bot asks none):
  // it is theirs to answer, and its shade would take the bot's presses meanwhile.
  if (ConfirmDialog::current != nullptr && ConfirmDialog::current->Showing()) return;
  // The offline panel's shade takes every tap while it shows (it can appear over anything, on a
  // return to the foreground): whatever was under way is dropped and the panel is answered now.
  if (Shown("offline_panel") && (errands_.empty() || errands_.front().what != "offline")) {
    // The dropped errand may have left its panel open; the offline errand ends with
    // CloseEverything, which takes care of that. While "offline" is barred after a failure,
    // CollectOffline queues nothing and Decide stops at the same check, so the bot idles until the
    // wait is over or the panel goes.
    errands_.clear();
    CollectOffline();
  }

  if (errands_.empty()) {
    const std::int64_t step = GetTime().fixedStepCount();
    if (step < nextDecisionStep_) return;
    // Rounds up to the next multiple of kStepsPerDecision: if that were 50, step 120 would give (2
    // + 1) * 50 = 150. A decision delayed by a long errand therefore does not shift the later
    // ones.
    nextDecisionStep_ = (step / kStepsPerDecision + 1) * kStepsPerDecision;
    Decide();
  }
  // One step per frame at most, so the game has a frame to react between two steps. The first step
  // of a new errand runs in the frame that queued it.
  RunNextStep();
}

void Bot::OnApplicationQuit() {
  if (GetPlatform().log == nullptr || GameState::current == nullptr) return;
  std::string roster;
  for (const auto& [kind, info] : GameState::current->ballState) {
    roster += fmt::format(" {} x{} speed {} power {};", kind, info.count, info.speedLevel, info.powerLevel);
  }
  // BestUpgradeNow reads GameState::current without a check, so it has to come after the null test
  // above.
  const std::optional<UpgradeOption> next = BestUpgradeNow();
  const std::string waiting =
      next ? fmt::format("{} {} at ${}", next->kind, ButtonOf(next->upgrade), next->price) : std::string("nothing");
  // The counts have two sources. Purchases in the shop, pictures, gems, prestige perks, offline
  // collects, boosts and bombs are counted by the bot's own steps; kinds, perks, prestiges and ad
  // bonuses come from NoteMilestones and include what a person did. The money covers shop upgrades
  // only, not unlocks.
  GetPlatform().log->Line(fmt::format(
      "bot: bought {} balls, {} speed and {} power upgrades for ${}; {} kinds unlocked, {} perks, {} pictures, {} gems "
      "tapped, {} prestiges, {} prestige perks; {} offline collects ({} doubled), {} ad bonuses, {} income boosts, {} "
      "bombs; roster:{} next: {}",
      tally.ballsBought, tally.speedsBought, tally.powersBought, tally.moneySpent, tally.kindsUnlocked,
      tally.perksClaimed, tally.picturesUnlocked, tally.gemsTapped, tally.prestiges, tally.prestigePerksBought,
      tally.offlineCollects, tally.offlineDoubled, tally.adBonuses, tally.incomeBoosts, tally.bombs, roster, waiting));
}

void Bot::Decide() {
  // The offline panel lies over everything, the daily bonus included: nothing else until it goes.
  if (Shown("offline_panel")) {
    CollectOffline();
    return;
  }
  // The order of these calls is the order of priority, since Queue appends at the back. Each call
  // tests its own conditions against the state as it is now, and an earlier errand may spend the
  // money or gems a later one counted on, which is why the spending steps check again.
  ClaimDailyBonus();
  TapGems();
  ClaimPerk();
  UnlockKind();
  Prestige();
  BuyPrestigePerks();
  WatchAdForBonus();
  SpendGemsOnRewards();
  UnlockPictures();
  BuyUpgrades();
}

void Bot::RunNextStep() {
  if (errands_.empty()) return;
  Errand& errand = errands_.front();
  if (errand.steps.empty()) {
    errands_.pop_front();
    return;
  }
  // The step runs while this function holds a reference to its errand and the step still sits in
  // the deque, so a step must not change errands_ itself.
  const StepResult result = errand.steps.front()();
  if (result == StepResult::Again) return;
  if (result == StepResult::Done) {
    errand.steps.pop_front();
    // The errand goes together with its last step, so an empty queue is seen at the next Update
    // and a new decision can follow without a wasted frame.
    if (errand.steps.empty()) errands_.pop_front();
    return;
  }

  // A press that did not take: the rest of the errand cannot follow, and nothing may stay open.
  if (GetPlatform().log != nullptr) {
    GetPlatform().log->Line(fmt::format("bot: the errand \"{}\" stopped at {:.0f} s ({}); it waits {:.0f} s",
                                        errand.what, GameSeconds(), lastFailure_, kRetrySeconds));
  }
  // The wait is kept in fixed steps and counts one decision interval for each second. The cast
  // drops a fraction of a second in kRetrySeconds before multiplying.
  const std::int64_t retry = GetTime().fixedStepCount() + static_cast<std::int64_t>(kRetrySeconds) * kStepsPerDecision;
  const auto known = std::find_if(retryAfterStep_.begin(), retryAfterStep_.end(),
                                  [&](const auto& entry) { return entry.first == errand.what; });
  if (known != retryAfterStep_.end()) {
    // Each errand name has a single entry, so repeated failures move its time forward and the list
    // does not grow.
    known->second = retry;
  } else {
    retryAfterStep_.emplace_back(errand.what, retry);
  }
  // This ends the life of the errand the reference points to, so the log line and the retry entry,
  // which use its name, must come before it.
  errands_.pop_front();
  // Goes in front of the errands already waiting, because some of them, such as the gems, need the
  // field uncovered. It bypasses Queue, and its step cannot fail, so closing is never barred.
  if (AnythingOpen()) errands_.push_front({"close", {CloseEverything()}});
}

void Bot::Queue(std::string what, std::vector<Step> steps) {
  // The name is the key for both tests: an errand is refused while its name waits out a failure or
  // is already in the queue. Two different errands must not share a name.
  if (!MayTry(what)) return;
  for (const Errand& errand : errands_) {
    if (errand.what == what) return;
  }
  errands_.push_back({std::move(what), std::deque<Step>(steps.begin(), steps.end())});
}

bool Bot::MayTry(const std::string& what) const {
  const std::int64_t now = GetTime().fixedStepCount();
  // Entries are not removed when their time has passed; they just stop matching. The errand is
  // allowed again from the stored step itself.
  return std::none_of(retryAfterStep_.begin(), retryAfterStep_.end(),
                      [&](const auto& entry) { return entry.first == what && now < entry.second; });
}

double Bot::GameSeconds() const { return GetTime().gameTime(); }

// ---------------------------------------------------------------------------------------------
// Milestones

void Bot::Milestone(const std::string& text) {
  if (GetPlatform().log != nullptr) {
    GetPlatform().log->Tell(fmt::format("bot: {} at {:.0f} s of game time", text, GameSeconds()));
  }
}

void Bot::NoteMilestones() {
  const GameState& state = *GameState::current;
  // Any change ends the timing of a level, a drop after a prestige included. The length comes from
  // fixed steps, so it is game time and not wall-clock time.
  if (state.level != levelSeen_) {
    lastLevelSeconds_ =
        static_cast<double>(GetTime().fixedStepCount() - levelStartStep_) * platform::Time::kFixedStepSeconds;
    levelStartStep_ = GetTime().fixedStepCount();
    levelSeen_ = state.level;
  }
  // A loop, so a jump over several milestones logs each: going from level 8 to 30 gives 10 and 25.
  // The index does not go back, so climbing again after a prestige repeats none.
  while (levelMilestone_ < kLevelMilestones.size() && state.level >= kLevelMilestones[levelMilestone_]) {
    Milestone(fmt::format("level {}", kLevelMilestones[levelMilestone_]));
    ++levelMilestone_;
  }

  // A prestige shrinks the roster and the perk count; only growth is news.
  const std::size_t kinds = state.ballState.size();
  if (kinds > kindsSeen_) {
    // The count has just grown, so the container is not empty and std::prev is valid.
    const std::string& kind = std::prev(state.ballState.end())->first;
    // The tally adds up over the whole run, while the text below shows the current roster. Going
    // from 1 kind to 5, back to 1 by a prestige and then to 2 gives a tally of 5 and a text of "2
    // kinds".
    tally.kindsUnlocked += static_cast<int>(kinds - kindsSeen_);
    Milestone(tally.kindsUnlocked == 1 ? fmt::format("first unlock ({})", kind)
                                       : fmt::format("unlock of {} ({} kinds)", kind, kinds));
  }
  // Stored after a drop as well, so that kinds unlocked again after a prestige count as growth.
  kindsSeen_ = kinds;

  if (state.perkIndex > perksSeen_) {
    tally.perksClaimed += state.perkIndex - perksSeen_;
    if (tally.perksClaimed == 1) {
      const PerksManager* perks = PerksManager::current;
      const bool named = perks != nullptr && !perks->claimedPerks.empty();
      Milestone(named ? fmt::format("first perk ({})", perks->claimedPerks.back().code) : std::string("first perk"));
    }
  }
  perksSeen_ = state.perkIndex;

  if (state.prestigeLevel > prestigeSeen_) {
    tally.prestiges += state.prestigeLevel - prestigeSeen_;
    Milestone(tally.prestiges == 1 ? std::string("first prestige") : fmt::format("prestige {}", tally.prestiges));
  }
  prestigeSeen_ = state.prestigeLevel;

  const bool adBonus = AdManager::current != nullptr && AdManager::current->isBonusActive;
  // Only the change from inactive to active counts; the flag stays set over many frames.
  if (adBonus && !adBonusSeen_) {
    ++tally.adBonuses;
    if (tally.adBonuses == 1) Milestone("first ad bonus");
  }
  adBonusSeen_ = adBonus;
}

// ---------------------------------------------------------------------------------------------
// Pressing

bool Bot::Press(std::string_view name, std::string_view under) {
  // An empty "under" searches the whole scene. A parent is needed where a name repeats, as
  // buy_button does in the rows of the shop and of the prestige perks.
  platform::Scene& scene = GetScene();
  platform::GameObject* widget =
      under.empty() ? platform::FindWidget(scene, name) : platform::FindWidget(scene, name, under);
  // A true result speaks only for the press. Steps that spend something also compare the money,
  // gems or points before and after it.
  const bool pressed = widget != nullptr && platform::PressWidget(scene, *widget);
  if (!pressed) {
    // Kept for the log line that RunNextStep writes when an errand stops, for example "no shown
    // close under perks".
    lastFailure_ = fmt::format("{} {}{}{}", widget == nullptr ? "no shown" : "could not press", name,
                               under.empty() ? "" : " under ", under);
  }
  return pressed;
}

bool Bot::Shown(std::string_view name) const {
  const platform::GameObject* widget = platform::FindWidget(GetScene(), name);
  return widget != nullptr && widget->ActiveInHierarchy();
}

// The shared overlay stands for every panel and modal, so one lookup is enough.
bool Bot::AnythingOpen() const { return Shown("dismiss_overlay"); }

bool Bot::AdShowing() const {
  return Shown("ad_overlay") || (AdManager::current != nullptr && AdManager::current->IsShowingAd());
}

bool Bot::AdReady() const {
  const AdManager* ads = AdManager::current;
  return ads != nullptr && ads->rewardedAd != nullptr && ads->rewardedAd->IsLoaded();
}

double Bot::LevelSeconds() const {
  // NoteMilestones moves levelStartStep_ when the level changes, so this is the time spent in the
  // level being played.
  return static_cast<double>(GetTime().fixedStepCount() - levelStartStep_) * platform::Time::kFixedStepSeconds;
}

Bot::Step Bot::PressStep(std::string name, std::string under) {
  // The names are captured by value because the step runs in a later frame, when the arguments are
  // gone.
  return [this, name, under] { return Press(name, under) ? StepResult::Done : StepResult::Failed; };
}

Bot::Step Bot::OpenPanel(std::string panel) {
  return [this, panel] {
    const std::string shown = panel + "_panel";
    // The same button opens and closes the panel (ClosePanel presses it too), so pressing it with
    // the panel open would shut it.
    if (Shown(shown)) return StepResult::Done;
    // For "balls" this presses balls_button and expects balls_panel. The panel has to show within
    // the press itself; one appearing a frame later would count as a failure.
    if (Press(panel + "_button") && Shown(shown)) return StepResult::Done;
    lastFailure_ = "no " + shown + " opened";
    return StepResult::Failed;
  };
}

Bot::Step Bot::ClosePanel(std::string panel) {
  return [this, panel] {
    // The result of the press is ignored: the errand's work is done by now, and a failure here
    // would bar the whole errand for kRetrySeconds.
    if (Shown(panel + "_panel")) Press(panel + "_button");
    return StepResult::Done;
  };
}

Bot::Step Bot::CloseEverything() {
  return [this] {
    // The overlay closes every panel and modal; the press finds a part of it left uncovered.
    if (AnythingOpen()) Press("dismiss_overlay");
    return StepResult::Done;
  };
}

// ---------------------------------------------------------------------------------------------
// The errands

void Bot::ClaimDailyBonus() {
  // The modal keeps every other press off the game until the bonus is claimed.
  if (Shown("daily_bonus")) Queue("daily bonus", {PressStep("daily_bonus_claim_button", "daily_bonus")});
}

void Bot::TapGems() {
  // Checked again inside the step, since a panel can open between the decision and the tap.
  if (AnythingOpen() || GetScene().FindWithTag("gem") == nullptr) return;
  Queue("gems", {[this] {
          // Gems can only be tapped with the field uncovered; a gem sits on its cell's corner.
          if (AnythingOpen()) return StepResult::Failed;
          for (platform::GameObject* gem : GetScene().FindAllWithTag("gem")) {
            const platform::Vec3 corner = gem->Position();
            const platform::Vec3 cell = gem->LossyScale();
            const int before = GameState::current->gems;
            // The position is the cell's corner and the scale its size, so half the scale leads to
            // the middle: a corner at (2, 6) with a 1 by 1 cell is tapped at (2.5, 6.5).
            platform::TapWorldPoint(GetScene(), {corner.x + 0.5f * cell.x, corner.y + 0.5f * cell.y});
            // A tap that adds no gem is not a failure. The gem is found again at a later decision
            // if it is still there.
            if (GameState::current->gems > before) ++tally.gemsTapped;
          }
          return StepResult::Done;
        }});
}

void Bot::ClaimPerk() {
  const GameState& state = *GameState::current;
  if (PerksManager::current == nullptr || state.level < state.nextPerkLevel) return;
  Queue("perk", {PressStep("perks_button"),
                 [this] {
                   std::vector<std::string> offered;
                   if (PerksManager::current != nullptr) {
                     // The offer is read after the press that opens the modal, not when the errand
                     // is queued.
                     for (const Perk& perk : PerksManager::current->currentPerks) offered.push_back(perk.code);
                   }
                   const int choice = ChoosePerk(offered);
                   // Choices are counted from 0 and the widgets from 1, so choice 0 presses
                   // perk_choice_1.
                   return Press(fmt::format("perk_choice_{}", choice + 1), "perks") ? StepResult::Done
                                                                                    : StepResult::Failed;
                 },
                 [this] {
                   // The choice may already have closed the modal, so it is closed here only if it
                   // still shows.
                   if (Shown("perks")) Press("close", "perks");
                   return StepResult::Done;
                 }});
}

std::optional<std::int64_t> Bot::UnlockPrice() const {
  const std::size_t owned = GameState::current->ballState.size();
  if (owned >= Constants::BASE_PRICES.size()) return std::nullopt;
  // The price depends on how many kinds are owned, not on which: with 3 owned it is entry 3, the
  // fourth in the table. Owning as many kinds as there are entries leaves no price and ends the
  // unlocking.
  return Constants::BASE_PRICES[owned].unlockPrice;
}

void Bot::UnlockKind() {
  const GameState& state = *GameState::current;
  const std::optional<std::int64_t> price = UnlockPrice();
  if (!price || state.money < *price || state.ownedBalls >= state.GetMaxBalls()) return;
  Queue("unlock", {OpenPanel("balls"), PressStep("unlock_button", "unlock_row"),
                   [this] {
                     // The offer is drawn when the modal opens; the modal shows it as nextKinds.
                     const std::vector<std::string> offer =
                         BallList::current != nullptr ? BallList::current->nextKinds : std::vector<std::string>{};
                     // A negative answer from ChooseKind becomes 0, so the first offered kind is
                     // pressed.
                     const int choice = std::max(0, ChooseKind(offer, Model()));
                     return Press(fmt::format("unlock_choice_{}", choice + 1), "unlock_ball") ? StepResult::Done
                                                                                              : StepResult::Failed;
                   },
                   ClosePanel("balls")});
}

void Bot::UnlockPictures() {
  const GameState& state = *GameState::current;
  const LevelList* picker = LevelList::current;
  if (picker == nullptr) return;
  const int cost = picker->LEVEL_COST;
  const int catalogue = static_cast<int>(picker->levels.levels.size());
  if (state.gems < cost || state.unlockedLevels >= catalogue || GemPlanNow().pictures == 0) return;
  Queue("pictures", {OpenPanel("levels"),
                     [this] {
                       // The plan again, on the gems as they are after the errands before.
                       if (GemPlanNow().pictures == 0) return StepResult::Done;
                       const GameState& now = *GameState::current;
                       const int before = now.unlockedLevels;
                       // "now" refers to the live state and "before" is a copy, so equal values
                       // after the press mean that nothing was unlocked.
                       if (!Press("unlock_level_button", "levels_panel") || now.unlockedLevels == before) {
                         return StepResult::Failed;
                       }
                       ++tally.picturesUnlocked;
                       // One picture per frame, with a new plan after each, because the purchase
                       // has changed the gems the plan is based on.
                       return GemPlanNow().pictures > 0 ? StepResult::Again : StepResult::Done;
                     },
                     ClosePanel("levels")});
}

IncomeModel Bot::Model() const {
  IncomeModel model;
  double hitPoints = 0.0;
  int blocks = 0;
  for (const Block* block : GetScene().FindComponents<Block>()) {
    // Destroyed blocks can still be found in the scene and would distort the average.
    if (block->destroyed) continue;
    hitPoints += static_cast<double>(block->hitPoints);
    ++blocks;
  }
  // The average hit points of the blocks left: 10, 20 and 30 give a cap of 20. With no blocks the
  // cap is infinite, which also avoids a division by zero.
  model.hitCap = blocks > 0 ? hitPoints / blocks : std::numeric_limits<double>::infinity();
  const GameState& state = *GameState::current;
  // The perk's value is a share added on top of the multiplier: a multiplier of 2 and a perk value
  // of 0.5 give 2 * 1.5 = 3.
  model.powerFactor = static_cast<double>(state.multipliers.ballPower) *
                      (1.0 + static_cast<double>(PrestigeManager::ValueOf("ball_power")));
  return model;
}

std::optional<UpgradeOption> Bot::BestUpgradeNow() const {
  const GameState& state = *GameState::current;
  const PriceLookup price = [](const std::string& kind, Upgrade upgrade) {
    switch (upgrade) {
      case Upgrade::Ball:
        return BallList::GetBallCost(kind);
      case Upgrade::Speed:
        return BallList::GetSpeedCost(kind);
      case Upgrade::Power:
        return BallList::GetPowerCost(kind);
    }
    // An upgrade without a case gets the highest possible price, so it cannot pass for a bargain.
    return std::numeric_limits<std::int64_t>::max();
  };
  return BestUpgrade(UpgradeOptions(state.ballState, state.ownedBalls >= state.GetMaxBalls(), Model(), price));
}

bool Bot::SavingForUnlock() const {
  const GameState& state = *GameState::current;
  const std::optional<std::int64_t> price = UnlockPrice();
  // Once the money covers the price there is nothing left to save for, and UnlockKind, which
  // Decide calls before BuyUpgrades, takes over.
  if (!price || state.ownedBalls >= state.GetMaxBalls() || state.money >= *price) return false;
  // Compares the missing sum with the income over the saving window. With a price of 1000, 700 in
  // hand and 10 per second, the gap of 300 takes 30 seconds, so the bot saves if the window is at
  // least that long.
  return static_cast<double>(*price - state.money) <= state.moneyPerSec * kSaveForUnlockSeconds;
}

void Bot::BuyUpgrades() {
  if (SavingForUnlock()) return;
  const std::optional<UpgradeOption> best = BestUpgradeNow();
  // If the best upgrade is too dear, the bot waits for it and does not settle for a cheaper one.
  if (!best || best->price > GameState::current->money) return;

  // Shared, because the step outlives this function and has to find the same count each time it is
  // repeated.
  auto buys = std::make_shared<int>(0);
  Queue("shop", {OpenPanel("balls"),
                 [this, buys] {
                   GameState& state = *GameState::current;
                   // Chosen again for every purchase, since the last one changed the money and the
                   // upgrade levels.
                   const std::optional<UpgradeOption> option = BestUpgradeNow();
                   if (!option || option->price > state.money || SavingForUnlock()) return StepResult::Done;

                   // The bot prices and buys one at a time: a selector left at x10 or Max (by the
                   // person at the window) goes back to x1 first.
                   if (BallList::current != nullptr && BallList::current->buyAmount != BuyAmount::One) {
                     return Press("buy_amount_1", "buy_amount") ? StepResult::Again : StepResult::Failed;
                   }
                   const std::int64_t money = state.money;
                   const BallInfo* before = state.FindBall(option->kind);
                   if (before == nullptr) return StepResult::Failed;
                   // A copy, because the pointer leads to the live entry that the press is about
                   // to change.
                   const BallInfo was = *before;
                   if (!Press(ButtonOf(option->upgrade), "ball_row_" + option->kind)) return StepResult::Failed;
                   const BallInfo* after = state.FindBall(option->kind);
                   // Money that has not gone down means the press bought nothing. Stopping here
                   // keeps the step from repeating the same press without effect.
                   if (after == nullptr || state.money >= money) return StepResult::Failed;
                   tally.moneySpent += money - state.money;
                   tally.ballsBought += after->count - was.count;
                   tally.speedsBought += after->speedLevel - was.speedLevel;
                   tally.powersBought += after->powerLevel - was.powerLevel;
                   // The limit ends the visit even if more could be bought, so the other errands
                   // get their turn.
                   return ++*buys < kMaxBuysPerVisit ? StepResult::Again : StepResult::Done;
                 },
                 ClosePanel("balls")});
}

void Bot::Prestige() {
  const GameState& state = *GameState::current;
  if (PrestigeManager::current == nullptr) return;
  // The threshold is held against everything earned, not the money in hand, so spending in the
  // shop does not delay a prestige.
  if (state.totalEarned < PrestigeManager::ThresholdAt(state.prestigeLevel)) return;
  // Worth it once the world has slowed down: until then the same time keeps buying more.
  const double playing =
      static_cast<double>(GetTime().fixedStepCount() - levelStartStep_) * platform::Time::kFixedStepSeconds;
  // One slow level is enough. A last level of 320 s passes even if the current one has just begun;
  // 100 s for the last and 280 s so far in this one do not.
  if (std::max(lastLevelSeconds_, playing) < kSlowLevelSeconds) return;
  Queue("prestige", {OpenPanel("prestige"), PressStep("prestige_start", "prestige_panel"),
                     PressStep("prestige_confirm", "prestige_modal"), CloseEverything()});
}

std::optional<std::string> Bot::NextPrestigePerk() const {
  if (PrestigeManager::current == nullptr) return std::nullopt;
  return ChoosePrestigePerk(PrestigeManager::current->perks, GameState::current->prestigePoints);
}

void Bot::BuyPrestigePerks() {
  if (!NextPrestigePerk()) return;
  Queue("prestige perks",
        {OpenPanel("prestige"),
         [this] {
           // Picked again on each repeat, as the points left may now allow only another perk or
           // none.
           const std::optional<std::string> code = NextPrestigePerk();
           if (!code) return StepResult::Done;
           const int points = GameState::current->prestigePoints;
           if (!Press("buy_button", "prestige_perk_row_" + *code) || GameState::current->prestigePoints >= points) {
             return StepResult::Failed;
           }
           ++tally.prestigePerksBought;
           return NextPrestigePerk() ? StepResult::Again : StepResult::Done;
         },
         ClosePanel("prestige")});
}

GemPlan Bot::GemPlanNow() const {
  const GameState& state = *GameState::current;
  GemView view;
  view.gems = state.gems;
  if (const LevelList* picker = LevelList::current) {
    // Held at 0 in case more levels are unlocked than the catalogue has: 12 unlocked of 10 would
    // otherwise give -2.
    view.picturesLeft = std::max(0, static_cast<int>(picker->levels.levels.size()) - state.unlockedLevels);
    view.pictureCost = picker->LEVEL_COST;
  }
  view.boostRunning = IncomeBoost::current != nullptr && IncomeBoost::current->isActive;
  view.levelSeconds = LevelSeconds();
  // The same threshold as in Prestige, but without its wait for a slow level.
  view.prestigeEarned =
      PrestigeManager::current != nullptr && state.totalEarned >= PrestigeManager::ThresholdAt(state.prestigeLevel);
  return PlanGems(view);
}

void Bot::SpendGemsOnRewards() {
  if (AnythingOpen()) return;
  const GemPlan plan = GemPlanNow();
  // Both rewards come from one plan. The boost is queued first, and the bomb's step plans again
  // before it spends.
  if (plan.incomeBoost && IncomeBoost::current != nullptr) {
    Queue("income boost", {[this] {
            const int gems = GameState::current->gems;
            // Both signs are required: the gems must have gone down and the boost must be running.
            if (!Press("income_boost_button", "rewards_strip") || GameState::current->gems >= gems ||
                IncomeBoost::current == nullptr || !IncomeBoost::current->isActive) {
              return StepResult::Failed;
            }
            if (++tally.incomeBoosts == 1) Milestone("first income boost");
            return StepResult::Done;
          }});
  }
  if (plan.bomb) {
    Queue("bomb", {[this] {
            // Planned again: the boost before it may have left too few gems.
            if (!GemPlanNow().bomb) return StepResult::Done;
            const int gems = GameState::current->gems;
            if (!Press("bomb_button", "rewards_strip") || GameState::current->gems >= gems) return StepResult::Failed;
            if (++tally.bombs == 1) Milestone("first bomb");
            return StepResult::Done;
          }});
  }
}

void Bot::WatchAdForBonus() {
  const AdManager* ads = AdManager::current;
  if (ads == nullptr || ads->isBonusActive || ads->bonusStarted == -1 || !AdReady() || AnythingOpen()) return;
  // Counts the frames in which the bot runs, not those the ad takes, as Update returns early
  // during an ad.
  auto waited = std::make_shared<int>(0);
  Queue("ad bonus", {PressStep("bonus_button"),
                     [this] {
                       if (!Shown("watch_ad")) {
                         lastFailure_ = "no watch_ad opened";
                         return StepResult::Failed;
                       }
                       return Press("watch_ad_watch", "watch_ad") ? StepResult::Done : StepResult::Failed;
                     },
                     [waited] {
                       // The bot does not run during the ad; after it, the bonus follows within a frame or two.
                       if (AdManager::current != nullptr && AdManager::current->isBonusActive) return StepResult::Done;
                       // Running out of patience is Done, not Failed, so the steps that close the
                       // modal still run and the errand is not barred.
                       return ++*waited < kRewardWaitFrames ? StepResult::Again : StepResult::Done;
                     },
                     [this] {
                       if (Shown("watch_ad")) Press("watch_ad_close", "watch_ad");
                       return StepResult::Done;
                     },
                     CloseEverything()});
}

void Bot::CollectOffline() {
  if (OfflineEarnings::current == nullptr || !MayTry("offline")) return;
  // The three steps share these: whether the ad was asked for, and how many frames have been
  // waited. The wait count starts again at 0 before the ad, so waiting for it to load does not
  // shorten the wait for its reward.
  auto asked = std::make_shared<bool>(false);
  auto waited = std::make_shared<int>(0);
  auto doubleUpLit = [] {
    const platform::GameObject* object = OfflineEarnings::current->doubleUpButton;
    const auto* button = object != nullptr ? object->GetComponent<platform::Button>() : nullptr;
    // Read in two ways: before the ad, a lit button means the amounts can still be doubled; after
    // it, a button gone dark means they were.
    return button != nullptr && button->interactable && object->ActiveInHierarchy();
  };
  // Queued at the front: the panel takes every tap, so nothing else could go first.
  errands_.push_front({"offline",
                       {[this, asked, waited, doubleUpLit] {
                          // Doubled with an ad when one is ready; a settlement is collected either way. The panel
                          // often shows at start-up, before the first ad has loaded: a few seconds are given to it.
                          if (!doubleUpLit()) return StepResult::Done;
                          // When the wait is over the step ends with "asked" still false, so the
                          // amounts are collected undoubled.
                          if (!AdReady()) return ++*waited < kAdLoadWaitFrames ? StepResult::Again : StepResult::Done;
                          *waited = 0;
                          if (!Press("offline_double_up", "offline_panel")) return StepResult::Failed;
                          *asked = true;
                          return StepResult::Done;
                        },
                        [asked, waited, doubleUpLit] {
                          // The bot does not run while the ad shows; after it the doubled amounts show, the
                          // double-up button spent. A skipped or failed ad pays nothing: collect undoubled.
                          if (!*asked || !doubleUpLit()) return StepResult::Done;
                          return ++*waited < kRewardWaitFrames ? StepResult::Again : StepResult::Done;
                        },
                        [this, asked, doubleUpLit] {
                          if (OfflineEarnings::current == nullptr || !OfflineEarnings::current->Pending())
                            return StepResult::Done;
                          // Asked for and no longer lit counts as doubled. Asked for but still lit
                          // means that the ad paid nothing, and the plain amount is collected.
                          const bool doubled = *asked && !doubleUpLit();
                          // The collect counts only if nothing is pending after the press;
                          // otherwise the errand fails and is tried again after the wait.
                          if (!Press("offline_collect", "offline_panel") || OfflineEarnings::current->Pending()) {
                            return StepResult::Failed;
                          }
                          ++tally.offlineCollects;
                          if (doubled) ++tally.offlineDoubled;
                          if (tally.offlineCollects == 1)
                            Milestone(doubled ? "first offline collect (doubled)" : "first offline collect");
                          return StepResult::Done;
                        },
                        CloseEverything()}});
}
