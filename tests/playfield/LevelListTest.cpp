#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Epoch.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "playfield/LevelCard.h"
#include "playfield/LevelList.h"
#include "playfield/Levels.h"

namespace {

/// The game state, the bus and the picker with its widgets, created in the scene's order (the
/// game state first, so its bus handlers run before the picker's) and started with the unlocked
/// count and the gems a save would have loaded.
class LevelListTest : public ::testing::Test {
 protected:
  LevelListTest() {
    log.SetEchoToStderr(false);
    log.StartCapture();
    Epoch::UseClock(&clock);
  }
  ~LevelListTest() override {
    scene.reset();
    Epoch::UseClock(nullptr);
  }

  void Start(int unlocked, int gems) {
    scene = std::make_unique<platform::Scene>(platform);
    scene->BeginLoad();
    state = &scene->CreateObject("game_state").AddComponent<GameState>();
    bus = &scene->CreateObject("game_events").AddComponent<GameEvents>();
    platform::GameObject& panel = scene->CreateObject("levels_panel");
    view = &scene->CreateObject("view", &panel);
    picker = &panel.AddComponent<LevelList>();
    picker->view = view;
    picker->levelCardPrefab = {"card", "level_card", [](platform::GameObject& card) {
                                 auto& widgets = card.AddComponent<LevelCard>();
                                 platform::Scene& at = card.GetScene();
                                 widgets.title = &at.CreateObject("title", &card).AddComponent<platform::Text>();
                                 widgets.image = &at.CreateObject("image", &card).AddComponent<platform::Image>();
                               }};
    picker->heading = &scene->CreateObject("heading", &panel).AddComponent<platform::Text>();
    platform::GameObject& unlock = scene->CreateObject("unlock", &panel);
    picker->button = &unlock.AddComponent<platform::Button>();
    picker->buttonText = &scene->CreateObject("caption", &unlock).AddComponent<platform::Text>();
    scene->EndLoad();

    // As the save would leave them, before any start step reads them.
    state->unlockedLevels = unlocked;
    state->gems = gems;
    scene->RunFrame(0.0f);
  }

  /// The cards a player sees, top to bottom: the live children of the view.
  std::vector<platform::GameObject*> Cards() const {
    std::vector<platform::GameObject*> cards;
    for (platform::GameObject* child : view->Children()) {
      if (platform::Scene::IsLive(*child)) cards.push_back(child);
    }
    return cards;
  }
  static std::string Title(const platform::GameObject& card) { return card.GetComponent<LevelCard>()->title->text; }

  /// Whether the cards show catalogue entries `newest` down to 1, each under its name and image.
  void ExpectCardsNewestFirst(int newest) {
    const Levels catalogue;
    const std::vector<platform::GameObject*> cards = Cards();
    ASSERT_EQ(cards.size(), static_cast<std::size_t>(newest));
    for (int i = 0; i < newest; ++i) {
      const platform::GameObject& card = *cards[static_cast<std::size_t>(i)];
      const LevelStruct& entry = catalogue.levels[static_cast<std::size_t>(newest - 1 - i)];
      EXPECT_EQ(card.name, "level_card_" + std::to_string(newest - i));
      EXPECT_EQ(card.tag, "level_card");
      EXPECT_EQ(Title(card), entry.name);
      EXPECT_EQ(card.GetComponent<LevelCard>()->image->picture, "Levels/" + entry.image);
    }
  }

  platform::Log log;
  platform::SimulatedClock clock{1'700'000'000.0};
  platform::Platform platform{.clock = &clock, .log = &log};
  std::unique_ptr<platform::Scene> scene;
  GameState* state = nullptr;
  GameEvents* bus = nullptr;
  LevelList* picker = nullptr;
  platform::GameObject* view = nullptr;
};

TEST_F(LevelListTest, TheHeadingCountsTheShownPicturesAndTheCardsRunNewestFirst) {
  const struct {
    int unlocked;
    int shown;
  } cases[] = {
      {3, 3},
      {10, 10},
      {99, 99},
      {100, 100},
      // A damaged save: a count past the catalogue shows the whole catalogue, and one below one
      // shows the picture the field plays then.
      {150, 100},
      {0, 1},
      {-4, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("unlocked " + std::to_string(c.unlocked));
    Start(c.unlocked, 0);
    EXPECT_EQ(picker->heading->text, std::to_string(c.shown) + "/100");
    ExpectCardsNewestFirst(c.shown);
  }
  EXPECT_EQ(Title(*Cards().front()), "Game Boy") << "one card: the first picture";
}

TEST_F(LevelListTest, AnUnlockPaysTheCostAndLeadsTheCardsWithTheNextPicture) {
  const struct {
    int unlocked;
    int gems;
    int unlockedAfter;
    int gemsAfter;
    bool interactableAfter;
    const char* caption;
  } cases[] = {
      {10, 5, 11, 2, false, "Unlock next for 3 GEMS"},
      {10, 9, 11, 6, true, "Unlock next for 3 GEMS"},
      // The last picture: the gems would reach another unlock, but nothing is left to unlock.
      {99, 10, 100, 7, false, "All levels unlocked"},
      // From a damaged count the next picture is the one after the card shown.
      {-4, 3, 2, 0, false, "Unlock next for 3 GEMS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("unlocked " + std::to_string(c.unlocked) + ", gems " + std::to_string(c.gems));
    Start(c.unlocked, c.gems);
    ASSERT_TRUE(picker->button->interactable);

    picker->UnlockNext();

    EXPECT_EQ(state->unlockedLevels, c.unlockedAfter);
    EXPECT_EQ(state->gems, c.gemsAfter);
    EXPECT_EQ(picker->heading->text, std::to_string(c.unlockedAfter) + "/100");
    EXPECT_EQ(picker->button->interactable, c.interactableAfter);
    EXPECT_EQ(picker->buttonText->text, c.caption);
    ExpectCardsNewestFirst(c.unlockedAfter);
    // The old cards go at the end of the frame; the new ones stay.
    scene->RunFrame(0.0f);
    EXPECT_EQ(view->Children().size(), static_cast<std::size_t>(c.unlockedAfter));
  }
}

TEST_F(LevelListTest, AnUnlockWhileThePanelIsClosedReplacesItsHiddenCards) {
  Start(10, 3);
  picker->Owner().SetActive(false);
  picker->UnlockNext();
  scene->RunFrame(0.0f);
  ASSERT_EQ(view->Children().size(), 11u) << "the ten old cards are gone, not left behind the new ones";
  EXPECT_EQ(view->Children().front()->name, "level_card_11");
}

TEST_F(LevelListTest, AnUnlockWithoutTheGemsOrWithNothingLeftIsRefusedAndCostsNothing) {
  const struct {
    int unlocked;
    int gems;
    const char* caption;
  } cases[] = {
      {10, 2, "Unlock next for 3 GEMS"},
      {10, -5, "Unlock next for 3 GEMS"},
      {100, 50, "All levels unlocked"},
      {150, 50, "All levels unlocked"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("unlocked " + std::to_string(c.unlocked) + ", gems " + std::to_string(c.gems));
    Start(c.unlocked, c.gems);
    const std::size_t cards = Cards().size();
    const std::string heading = picker->heading->text;
    EXPECT_FALSE(picker->button->interactable);
    EXPECT_EQ(picker->buttonText->text, c.caption);

    // Called directly, as something other than the button may call it.
    picker->UnlockNext();

    EXPECT_EQ(state->unlockedLevels, c.unlocked);
    EXPECT_EQ(state->gems, c.gems);
    EXPECT_EQ(picker->heading->text, heading);
    EXPECT_EQ(Cards().size(), cards);
  }
}

TEST_F(LevelListTest, TheButtonFollowsTheGemBalanceAfterTheGameStateHasAppliedIt) {
  Start(10, 2);
  EXPECT_FALSE(picker->button->interactable);
  bus->ChangeGems(1);
  EXPECT_TRUE(picker->button->interactable) << "3 gems reach the cost";
  bus->ChangeGems(-1);
  EXPECT_FALSE(picker->button->interactable);
}

TEST_F(LevelListTest, APrestigeRebuildShowsEachCardOnceAndSetsTheButtonForTheNewCount) {
  const struct {
    int unlocked;
    int widened;
    bool interactable;
  } cases[] = {{10, 15, true}, {97, 100, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("unlocked " + std::to_string(c.unlocked));
    Start(c.unlocked, 20);
    // What the prestige does: widen the count, destroy the cards under its own reference to the
    // view, and have the picker draw them again, all in one frame.
    state->unlockedLevels = c.widened;
    for (platform::GameObject* child : view->Children()) {
      if (child->tag == "level_card") scene->Destroy(*child);
    }
    picker->LoadLevels();

    EXPECT_EQ(picker->heading->text, std::to_string(c.widened) + "/100");
    ExpectCardsNewestFirst(c.widened);
    EXPECT_EQ(picker->button->interactable, c.interactable);
    scene->RunFrame(0.0f);
    EXPECT_EQ(view->Children().size(), static_cast<std::size_t>(c.widened));
  }
}

TEST_F(LevelListTest, AGemChangeAfterThePickerIsGoneReachesOnlyTheGameState) {
  Start(10, 0);
  scene->Destroy(picker->Owner());
  scene->RunFrame(0.0f);
  ASSERT_EQ(LevelList::current, nullptr);
  bus->ChangeGems(4);
  EXPECT_EQ(state->gems, 4);
}

}  // namespace
