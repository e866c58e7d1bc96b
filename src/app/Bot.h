#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/BotChoices.h"
#include "platform/Component.h"

namespace platform {
class Scene;
}

/// A player the computer plays: `--bot` puts one in the scene, headless or in the window. It
/// acts only by pressing what a player presses, through the scene's pointer (open a panel with
/// its bar button, press, close it), so a button that is hidden, covered or not interactable is
/// as useless to it as to a person. What it decides on it reads from the game state and the
/// shop's lookups.
///
/// Cadence: one decision per second of game time, counted from the scene's fixed steps, so a
/// seeded headless run plays the same way every time; it uses no randomness and no wall clock.
/// A decision queues errands (a gem to tap, a perk to claim, a kind to unlock, purchases); the
/// errands then run one press per frame, so the screen settles (rows rebuilt, panels shown)
/// between presses as it does for a person, and a panel is open for a few frames only. An errand
/// whose press does not take is dropped and whatever it left open is closed; that errand waits
/// `kRetrySeconds` before it is tried again.
///
/// It lives on a top-level "bot" object made after the game's assembly (see `AddBot`), so its
/// start step follows the game state's and it dies with its scene. While the player holds the
/// pointer (in the window) it waits, so it never turns a person's drag into its own tap.
class Bot : public platform::Component {
 public:
  static constexpr std::int64_t kStepsPerDecision = 50;  ///< one game second of 0.02 s steps
  static constexpr double kRetrySeconds = 30.0;
  /// Presses of buy buttons in one visit of the shop, at most; the next decision goes on.
  static constexpr int kMaxBuysPerVisit = 12;
  /// A kind to unlock is saved for, with nothing else bought, once its price is within this many
  /// seconds of income: an unlock brings cheap upgrades that the income model cannot see.
  static constexpr double kSaveForUnlockSeconds = 120.0;
  /// Frames the bot waits, after an ad it asked for has gone, for the reward to show before it
  /// goes on without it (a skipped or failed ad pays nothing).
  static constexpr int kRewardWaitFrames = 100;
  /// Frames the bot gives an ad to load when the offline panel offers to double with one.
  static constexpr int kAdLoadWaitFrames = 250;

  /// What the bot did in this run: the purchases it pressed for, and the unlocks, perks,
  /// pictures, gems and prestiges the game state shows since the bot started.
  struct Tally {
    int ballsBought = 0;
    int speedsBought = 0;
    int powersBought = 0;
    int kindsUnlocked = 0;
    int perksClaimed = 0;
    int picturesUnlocked = 0;
    int gemsTapped = 0;
    int prestiges = 0;
    int prestigePerksBought = 0;
    std::int64_t moneySpent = 0;
    int offlineCollects = 0;
    int offlineDoubled = 0;  ///< collects doubled by an ad first
    int adBonuses = 0;
    int incomeBoosts = 0;
    int bombs = 0;
  };
  Tally tally;

  void Start() override;
  void Update() override;
  /// Writes what the bot did in the run to the log.
  void OnApplicationQuit() override;

  /// Presses the widget named `name` under the shown object named `under` (anywhere when empty)
  /// through the pointer; returns whether its button took the click.
  bool Press(std::string_view name, std::string_view under = {});

 private:
  enum class StepResult { Done, Again, Failed };
  using Step = std::function<StepResult()>;
  /// Steps run one per frame; a failed step drops the rest of its errand.
  struct Errand {
    std::string what;  ///< for the retry wait and the log
    std::deque<Step> steps;
  };

  void Decide();
  void RunNextStep();
  void Queue(std::string what, std::vector<Step> steps);
  bool MayTry(const std::string& what) const;
  void NoteMilestones();
  void Milestone(const std::string& text);
  double GameSeconds() const;

  // The errands.
  void ClaimDailyBonus();
  void TapGems();
  void ClaimPerk();
  void UnlockKind();
  void UnlockPictures();
  void BuyUpgrades();
  void Prestige();
  void BuyPrestigePerks();
  void CollectOffline();
  void WatchAdForBonus();
  void SpendGemsOnRewards();

  // Steps shared by the errands.
  Step OpenPanel(std::string panel);
  Step ClosePanel(std::string panel);
  Step PressStep(std::string name, std::string under = {});
  Step CloseEverything();
  /// Whether the dimming overlay shows, which is the case while any panel or modal is open.
  bool AnythingOpen() const;
  bool Shown(std::string_view name) const;
  /// Whether an ad covers the game, and whether one is loaded and ready to show.
  bool AdShowing() const;
  bool AdReady() const;
  /// How long the level being played has taken so far.
  double LevelSeconds() const;

  /// The income model of the field as it stands: the mean hit points of its blocks and the
  /// power factor of the perks.
  IncomeModel Model() const;
  /// The option the chooser picks now, and whether the bot holds its money for an unlock.
  std::optional<UpgradeOption> BestUpgradeNow() const;
  bool SavingForUnlock() const;
  /// The prestige perk to buy next, if the points allow it.
  std::optional<std::string> NextPrestigePerk() const;
  /// The price of the next kind, or none once every kind is owned.
  std::optional<std::int64_t> UnlockPrice() const;
  /// What the gems go to now (`PlanGems` on the game as it stands).
  GemPlan GemPlanNow() const;

  std::deque<Errand> errands_;
  std::string lastFailure_;  ///< what the last press that did not take was, for the log
  std::int64_t nextDecisionStep_ = 0;
  /// The step before which an errand that stopped is not tried again, one entry per errand.
  std::vector<std::pair<std::string, std::int64_t>> retryAfterStep_;

  // What the milestones compare with.
  std::size_t levelMilestone_ = 0;
  std::size_t kindsSeen_ = 0;
  int perksSeen_ = 0;
  int prestigeSeen_ = 0;
  int levelSeen_ = 0;
  bool adBonusSeen_ = false;
  std::int64_t levelStartStep_ = 0;  ///< the step at which the level being played began
  double lastLevelSeconds_ = 0.0;    ///< how long the last level finished took
};

/// Puts a bot into a built game scene, on a top-level object named "bot".
Bot& AddBot(platform::Scene& scene);
