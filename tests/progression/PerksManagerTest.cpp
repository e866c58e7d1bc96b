/*
 * Plays the perk cycle from offer to claim: reaching the next perk level enables two choices, and
 * a claim applies the chosen perk to the multipliers, lists it, moves the next perk level on and
 * draws a new offer. The manager holds the offer and the claimed list, while the level, the claim
 * count and the multipliers live in the game state, so most tests set the state first and then
 * claim. A claim needs the level to be at or past the next perk level and an index inside the
 * offer. The seeded random source makes the drawn offers repeat from run to run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/EconomyFixture.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Widgets.h"
#include "progression/Perks.h"
#include "progression/PerksManager.h"
#include "ui/PulsatingButton.h"

namespace {

/// The economy with the perks manager built in as the scene builds it: after the game state (whose
/// start step draws the perks), with a pulsing perks button, two choice buttons with their titles,
/// a status line and a claimed list. The random numbers are seeded.
class PerksManagerTest : public EconomyFixture {
 protected:
  // Only builds and wires the objects. The start steps run later, because BeforeStart in the
  // derived fixture below has to fill this manager first, and a virtual call made from a base
  // constructor would not reach that override.
  PerksManagerTest() {
    // The manager draws its offers from this source, so it is put in place before the manager is
    // created. The member is already constructed when this body runs.
    platform.random = &random;
    scene.BeginLoad();
    perksButton = &scene.CreateObject("PerksButton");
    pulse = &perksButton->AddComponent<PulsatingButton>();
    // A power of two is exact in float, so scaling up and back down by this rate adds no rounding
    // error. The tests rely on that when they compare the scale with exactly 1.
    pulse->scaleRate = 1.0f / 256.0f;
    platform::GameObject& modal = scene.CreateObject("Perks");
    perks = &modal.AddComponent<PerksManager>();
    perks->perksButtonObject = perksButton;
    perks->nextPerkText = &scene.CreateObject("NextPerk", &modal).AddComponent<platform::Text>();
    // Choice returns the button's object and sets the title pointer through its reference
    // parameter, so one call wires both fields of a choice.
    perks->button1 = &Choice(modal, "Choice1", perks->button1Text);
    perks->button2 = &Choice(modal, "Choice2", perks->button2Text);
    perks->activePerksList = &scene.CreateObject("Claimed", &modal);
    // The title has to be the first child of the row, because ClaimedRows reads the text from
    // there.
    perks->perkRowPrefab = {"PerkRow", "", [](platform::GameObject& row) {
                              row.GetScene().CreateObject("Title", &row).AddComponent<platform::Text>();
                            }};
    scene.EndLoad();
  }

  platform::GameObject& Choice(platform::GameObject& modal, const std::string& name, platform::Text*& title) {
    platform::GameObject& object = scene.CreateObject(name, &modal);
    object.AddComponent<platform::Button>();
    title = &scene.CreateObject(name + "Title", &object).AddComponent<platform::Text>();
    return object;
  }

  // Returns a reference into the static perk table, which outlives the test. A misspelled code
  // throws and fails the test at once instead of passing on an empty perk.
  static const Perk& Row(const std::string& code) {
    for (const Perk& perk : Perks::perks) {
      if (perk.code == code) return perk;
    }
    throw std::runtime_error("no perk " + code);
  }
  /// Offers the perk (beside another) and claims it at the level the next perk is due.
  void ClaimAtPerkLevel(const std::string& code) {
    state->level = state->nextPerkLevel;
    // An offer must hold two different perks. The companion is gem_chance, except when gem_chance
    // itself is claimed, and index 0 then picks the wanted perk.
    perks->currentPerks = {Row(code), Row(code == "gem_chance" ? "ball_cost" : "gem_chance")};
    perks->ClaimPerk(0);
  }
  bool ChoicesInteractable() const {
    // The two buttons have to agree. A mismatch is recorded as a failure here, in whichever test
    // asks, and the first button's state is returned.
    const bool first = perks->button1->GetComponent<platform::Button>()->interactable;
    EXPECT_EQ(first, perks->button2->GetComponent<platform::Button>()->interactable);
    return first;
  }
  std::vector<std::string> ClaimedRows() const {
    std::vector<std::string> titles;
    for (const platform::GameObject* row : perks->activePerksList->Children()) {
      // Inactive children are skipped, so only the rows a player could see are counted.
      if (row->ActiveSelf()) titles.push_back(row->Children().front()->GetComponent<platform::Text>()->text);
    }
    return titles;
  }
  int Warnings(const std::string& text) const {
    int count = 0;
    for (const platform::Log::Entry& entry : log.Captured()) {
      // The condition is a bool and adds 1 or 0. Entries that carry the text but are not warnings
      // do not count.
      count += entry.warning && entry.text.find(text) != std::string::npos;
    }
    return count;
  }

  platform::Random random{77};
  platform::GameObject* perksButton = nullptr;
  PulsatingButton* pulse = nullptr;
  PerksManager* perks = nullptr;
};

TEST_F(PerksManagerTest, AFreshWorldOffersItsFirstPerkAtLevelTen) {
  EXPECT_EQ(perks->nextPerkText->text, "Next perk available at level 10");
  EXPECT_FALSE(ChoicesInteractable());
  EXPECT_FALSE(pulse->isShaking);
  // The fixture sets only the button's object; the manager finds the pulsing component on it by
  // itself.
  EXPECT_EQ(perks->perksButton, pulse);

  // Finishing level 9 reaches the perk level.
  state->level = 9;
  state->FinishLevel(0);
  EXPECT_TRUE(ChoicesInteractable());
  EXPECT_EQ(perks->nextPerkText->text, "Please select a perk to unlock");
  EXPECT_TRUE(pulse->isShaking);

  // Levels finished meanwhile keep it waiting.
  state->FinishLevel(0);
  EXPECT_EQ(state->level, 11);
  EXPECT_TRUE(ChoicesInteractable());
  EXPECT_EQ(perks->nextPerkText->text, "Please select a perk to unlock");
}

TEST_F(PerksManagerTest, EachPerkChangesItsOwnMultiplierOnEveryClaim) {
  struct Case {
    std::string code;
    std::string title;
    // A pointer to member lets one loop aim at a different multiplier for each perk.
    float Multipliers::*field;
    float once;
    float twice;
  };
  // Products and sums in float, as the claims compute them.
  const std::vector<Case> cases{
      {"ball_cost", "Decrease future ball cost by 20%", &Multipliers::ballCost, 0.8f, 0.8f * 0.8f},
      {"ball_power_cost", "Decrease future ball power cost by 20%", &Multipliers::ballPowerCost, 0.8f, 0.8f * 0.8f},
      {"ball_speed_cost", "Decrease future ball speed cost by 20%", &Multipliers::ballSpeedCost, 0.8f, 0.8f * 0.8f},
      {"next_perk", "Decrease next perk's level requirement by 50%", &Multipliers::nextPerk, 0.5f, 0.25f},
      {"gem_chance", "Increase gem chance on a level by 5%", &Multipliers::gemChance, 0.05f, 0.05f + 0.05f},
      {"offline_gem_chance", "Increase offline gem chance by 1%", &Multipliers::offlineGemChance, 0.01f, 0.01f + 0.01f},
      {"level_completion", "Increase level completion bonus by 25%", &Multipliers::levelCompletion, 1.25f,
       1.25f * 1.25f},
      {"ball_speed", "Increase all ball's speed by 10%", &Multipliers::ballSpeed, 1.1f, 1.1f * 1.1f},
      {"ball_power", "Increase all ball's power by 10%", &Multipliers::ballPower, 1.1f, 1.1f * 1.1f},
  };
  ASSERT_EQ(Perks::perks.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(Perks::perks[i].code, c.code) << "table order";
    EXPECT_EQ(Perks::perks[i].title, c.title);

    // The factors start at 1 and the two chances at 0, so the first claim yields the perk's own
    // value: 1 x 0.8 = 0.8 for a cost, 0 + 0.05 = 0.05 for a chance. Starting afresh for each perk
    // keeps the earlier claims out of the comparison.
    state->multipliers = Multipliers(1, 1, 1, 1, 0, 0, 1, 1, 1, 2);
    Multipliers expected = state->multipliers;
    ClaimAtPerkLevel(c.code);
    // Only the perk's own field is changed in the expected copy. Comparing the whole struct then
    // also catches a claim that writes to some other field.
    expected.*c.field = c.once;
    EXPECT_EQ(state->multipliers, expected) << c.code << " claimed once changes its field only";
    ClaimAtPerkLevel(c.code);
    expected.*c.field = c.twice;
    EXPECT_EQ(state->multipliers, expected) << c.code << " claimed twice applies twice";
  }
}

TEST_F(PerksManagerTest, AChanceOrBonusPerkRedrawsItsBoostRow) {
  const struct {
    std::string code;
    std::string before;
    std::string after;
  } cases[] = {
      {"gem_chance", "20%", "25%"},
      {"offline_gem_chance", "5%", "6%"},
      {"level_completion", "20%", "25%"},
  };
  // The chances add while the completion bonus multiplies: 20% + 5% = 25% for gems, but 20% x 1.25
  // = 25% for the level bonus. Each claim must redraw the row by itself, as nothing here renders
  // it.
  for (const auto& c : cases) {
    EXPECT_EQ(boosts->rows.at(c.code)->currentValue->text, c.before) << c.code;
    ClaimAtPerkLevel(c.code);
    EXPECT_EQ(boosts->rows.at(c.code)->currentValue->text, c.after) << c.code;
  }
}

TEST_F(PerksManagerTest, AClaimMovesTheNextPerkLevelOnByTheTableDistance) {
  // The first claim at level 12: twenty levels on.
  state->level = 12;
  perks->currentPerks = {Row("next_perk"), Row("ball_cost")};
  // Index 1 is ball_cost, so the next_perk factor stays at 1 and the distances below are the plain
  // table ones.
  perks->ClaimPerk(1);
  EXPECT_EQ(state->perkIndex, 1);
  EXPECT_EQ(state->previousPerkLevel, 12);
  EXPECT_EQ(state->nextPerkLevel, 32);
  // The slider spans the stretch from the claim to the next perk, 32 - 12 = 20, and starts at 0
  // because no level of it is done yet.
  EXPECT_EQ(state->levelSlider->maxValue, 20.0f);
  EXPECT_EQ(state->levelSlider->value, 0.0f);
  EXPECT_EQ(perks->nextPerkText->text, "Next perk available at level 32");
  EXPECT_FALSE(ChoicesInteractable());

  // Each claim right at its perk level: 20, 40, 80, then 100 from the fourth claim on.
  const int expectedNext[] = {72, 152, 252, 352, 452};
  for (int next : expectedNext) {
    ClaimAtPerkLevel("ball_cost");
    EXPECT_EQ(state->nextPerkLevel, next) << "claim " << state->perkIndex;
  }
  EXPECT_EQ(state->perkIndex, 6);
}

TEST_F(PerksManagerTest, ANextPerkClaimShortensTheVeryNextDistanceAndEveryLaterOne) {
  state->level = 10;
  // The claim updates the factor before it computes the next level. In the other order this first
  // claim would still use a factor of 1 and give 10 + 20 = 30.
  ClaimAtPerkLevel("next_perk");
  EXPECT_EQ(state->nextPerkLevel, 20) << "10 + floor(0.5 x 20)";
  ClaimAtPerkLevel("next_perk");
  EXPECT_EQ(state->nextPerkLevel, 30) << "20 + floor(0.25 x 40)";
  ClaimAtPerkLevel("ball_cost");
  EXPECT_EQ(state->nextPerkLevel, 50) << "30 + floor(0.25 x 80)";
  ClaimAtPerkLevel("ball_cost");
  EXPECT_EQ(state->nextPerkLevel, 75) << "50 + floor(0.25 x 100)";
}

TEST_F(PerksManagerTest, TheNextPerkIsAtLeastOneLevelAwayWhateverTheSaveHolds) {
  // The distance is held to at least 1 and the resulting level to the int range. For example 0.001
  // x 100 floors to 0 and becomes 1, so 300 leads to 301, while -2 x 20 = -40 also becomes 1. A
  // factor that is not a number fails ordinary comparisons, and converting it or 1e30 to int would
  // be undefined, so both need handling before the conversion.
  const struct {
    const char* name;
    float nextPerk;
    int perkIndex;
    int level;
    int expectedNext;
  } cases[] = {
      {"a factor halved until the distance floors to 0", 0.001f, 4, 300, 301},
      {"a negative factor", -2.0f, 0, 10, 11},
      {"a factor that is not a number", std::nanf(""), 0, 10, 11},
      {"a huge factor", 1e30f, 0, 10, std::numeric_limits<int>::max()},
      {"a negative claim count reads the first distance", 1.0f, -5, 10, 20},
      {"a claim count at its limit reads the last distance", 1.0f, std::numeric_limits<int>::max(), 10, 110},
      {"a level at the int limit", 1.0f, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
  };
  for (const auto& c : cases) {
    state->multipliers.nextPerk = c.nextPerk;
    state->perkIndex = c.perkIndex;
    // Both levels are set to the same number, so the perk is due in each case, including the one
    // at the int limit.
    state->nextPerkLevel = c.level;
    state->level = c.level;
    perks->currentPerks = {Row("ball_cost"), Row("gem_chance")};
    perks->ClaimPerk(0);
    EXPECT_EQ(state->nextPerkLevel, c.expectedNext) << c.name;
    // When the next level cannot rise above the int limit, the slider's span shrinks to 0, and it
    // must not turn negative.
    EXPECT_GE(state->levelSlider->maxValue, 0.0f) << c.name;
  }
}

TEST_F(PerksManagerTest, OffersAreTwoDistinctPerksAndEveryRowComesUp) {
  std::set<std::string> seen;
  // With even draws of two out of nine rows, one round leaves a given row out with a chance of
  // 7/9, so after 300 rounds a missing row points to a range that stops short of an end.
  for (int i = 0; i < 300; ++i) {
    perks->SetRandomPerks();
    ASSERT_EQ(perks->currentPerks.size(), 2u);
    ASSERT_NE(perks->currentPerks[0], perks->currentPerks[1]);
    EXPECT_EQ(perks->button1Text->text, perks->currentPerks[0].title);
    EXPECT_EQ(perks->button2Text->text, perks->currentPerks[1].title);
    for (const Perk& perk : perks->currentPerks) seen.insert(perk.code);
  }
  EXPECT_EQ(seen.size(), Perks::perks.size()) << "the first and the last rows are drawn too";
}

TEST_F(PerksManagerTest, AClaimListsThePerkAndDrawsANewOffer) {
  std::set<std::string> offers;
  std::vector<std::string> claimed;
  for (int i = 0; i < 12; ++i) {
    state->level = state->nextPerkLevel;
    // Copied rather than referenced, since the claim replaces the offer and a reference would no
    // longer lead to the claimed perk. The index alternates so that both buttons are used.
    const Perk picked = perks->currentPerks[static_cast<std::size_t>(i % 2)];
    perks->ClaimPerk(i % 2);
    claimed.push_back(picked.title);

    ASSERT_EQ(perks->currentPerks.size(), 2u);
    EXPECT_NE(perks->currentPerks[0], perks->currentPerks[1]);
    EXPECT_EQ(perks->button1Text->text, perks->currentPerks[0].title);
    offers.insert(perks->currentPerks[0].code + "+" + perks->currentPerks[1].code);
  }
  // Two neighbouring draws may happen to be equal, so the test asks only that the twelve offers
  // are not all the same.
  EXPECT_GT(offers.size(), 1u) << "each claim draws its own offer";
  EXPECT_EQ(perks->claimedPerks.size(), claimed.size());
  EXPECT_EQ(ClaimedRows(), claimed) << "in claim order, repeats kept";
}

TEST_F(PerksManagerTest, NothingIsClaimedWithoutAPerkWaitingOrForAChoiceNotOffered) {
  const Multipliers before = state->multipliers;
  const std::vector<Perk> offer = perks->currentPerks;

  // Three refusals follow: one because level 9 is below 10, then two at a valid level with an
  // index outside 0 and 1. Each one logs a warning, which makes the count of 3 below.
  state->level = 9;
  perks->ClaimPerk(0);
  state->level = 10;
  perks->ClaimPerk(2);
  perks->ClaimPerk(-1);
  EXPECT_TRUE(perks->claimedPerks.empty());
  EXPECT_EQ(state->perkIndex, 0);
  EXPECT_EQ(state->multipliers, before);
  EXPECT_EQ(perks->currentPerks, offer);
  EXPECT_EQ(Warnings("PerksManager"), 3);

  // A second click on the same perk level claims nothing more.
  perks->ClaimPerk(0);
  perks->ClaimPerk(0);
  EXPECT_EQ(perks->claimedPerks.size(), 1u);
  EXPECT_EQ(state->perkIndex, 1);
}

TEST_F(PerksManagerTest, APerkOfUnknownCodeIsClaimedButChangesNothing) {
  const Multipliers before = state->multipliers;
  state->level = 10;
  // The value of 3 would stand out in any multiplier it was applied to.
  perks->currentPerks = {{"Mystery", "mystery", 3.0f}, Row("ball_cost")};
  perks->ClaimPerk(0);
  EXPECT_EQ(state->multipliers, before);
  EXPECT_EQ(ClaimedRows(), std::vector<std::string>{"Mystery"});
  // The claim still uses up the perk level: 10 + 20 = 30, as for a known perk.
  EXPECT_EQ(state->nextPerkLevel, 30);
  EXPECT_EQ(Warnings("mystery"), 1);
}

TEST_F(PerksManagerTest, TheButtonPulsesUntilStoppedAndAClaimDoesNotStopIt) {
  state->level = 10;
  // Assigning the level raises no event, so the manager has to be told to look again before the
  // button starts to pulse.
  perks->UpdateAvailablePerks();
  scene.RunFrame(platform::Time::kFixedStep);
  scene.RunFrame(platform::Time::kFixedStep);
  EXPECT_GT(perksButton->LocalScale().x, 1.0f);

  perks->ClaimPerk(0);
  EXPECT_TRUE(pulse->isShaking);

  perks->StopButtonPulsating();
  // One more frame runs before the scale is compared, so the check holds whether the size is
  // restored at once or in the button's next step.
  scene.RunFrame(platform::Time::kFixedStep);
  EXPECT_FALSE(pulse->isShaking);
  EXPECT_EQ(perksButton->LocalScale().x, 1.0f);
}

TEST_F(PerksManagerTest, ANewWorldForgetsThePerksAndStopsThePulse) {
  for (int i = 0; i < 3; ++i) ClaimAtPerkLevel("ball_power");
  state->level = state->nextPerkLevel;
  perks->UpdateAvailablePerks();
  ASSERT_TRUE(pulse->isShaking);

  // The perks manager is not called here; resetting the game state has to reach it. The frame that
  // follows lets the removed rows leave the list, since a destroyed child stays among the children
  // until then.
  state->Reset();
  scene.RunFrame(platform::Time::kFixedStep);
  EXPECT_TRUE(perks->claimedPerks.empty());
  EXPECT_TRUE(ClaimedRows().empty());
  EXPECT_TRUE(perks->activePerksList->Children().empty());
  EXPECT_FALSE(pulse->isShaking);
  EXPECT_EQ(perksButton->LocalScale().x, 1.0f);
  EXPECT_FALSE(ChoicesInteractable());
  EXPECT_EQ(perks->nextPerkText->text, "Next perk available at level 10");
  ASSERT_EQ(perks->currentPerks.size(), 2u);
  EXPECT_NE(perks->currentPerks[0], perks->currentPerks[1]);
  EXPECT_EQ(state->multipliers.ballPower, 1.0f);
}

/// A save loaded before the start steps, as the save loader leaves it.
class LoadedPerksTest : public PerksManagerTest {
 protected:
  // Level 15 is past the perk level of 10, so the save was made with a perk waiting. The claimed
  // list holds the same perk twice, and both entries must appear as rows.
  void BeforeStart() override {
    state->level = 15;
    state->nextPerkLevel = 10;
    state->perkIndex = 0;
    perks->claimedPerks = {Row("gem_chance"), Row("gem_chance")};
    perks->currentPerks = {Row("ball_speed"), Row("ball_power")};
  }
};

TEST_F(LoadedPerksTest, APendingPerkStaysClaimableAfterTheStart) {
  EXPECT_TRUE(ChoicesInteractable()) << "the manager's start step runs after the game state's";
  EXPECT_EQ(perks->nextPerkText->text, "Please select a perk to unlock");
  EXPECT_TRUE(pulse->isShaking);
  EXPECT_EQ(perks->button1Text->text, "Increase all ball's speed by 10%");
  EXPECT_EQ(perks->button2Text->text, "Increase all ball's power by 10%");
  EXPECT_EQ(ClaimedRows(), (std::vector<std::string>(2, "Increase gem chance on a level by 5%")));

  // The saved offer was kept and not drawn anew, so index 1 is still the ball_power perk from the
  // save.
  perks->ClaimPerk(1);
  EXPECT_FLOAT_EQ(state->multipliers.ballPower, 1.1f);
}

TEST_F(PerksManagerTest, ASavedOfferThatIsNotTwoDistinctPerksIsDrawnAnew) {
  // An offer is accepted only with exactly two different perks. These are the ways to miss that:
  // none, too few, the same one twice and too many.
  const std::vector<std::vector<Perk>> damaged{
      {},
      {Row("ball_cost")},
      {Row("ball_cost"), Row("ball_cost")},
      {Row("ball_cost"), Row("gem_chance"), Row("next_perk")},
  };
  for (const std::vector<Perk>& offer : damaged) {
    perks->currentPerks = offer;
    // Rendering is where the offer is checked. A bad one is replaced before the titles are
    // written, and each replacement logs one warning.
    perks->RenderCurrent();
    ASSERT_EQ(perks->currentPerks.size(), 2u) << offer.size() << " saved";
    EXPECT_NE(perks->currentPerks[0], perks->currentPerks[1]);
    EXPECT_EQ(perks->button2Text->text, perks->currentPerks[1].title);
  }
  EXPECT_EQ(Warnings("a new one is drawn"), static_cast<int>(damaged.size()));
}

}  // namespace
