#include <algorithm>
#include <cctype>
#include <functional>
#include <utility>

#include "core/BallInfo.h"
#include "core/BallList.h"
#include "core/BulkPurchase.h"
#include "core/Constants.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "core/NumberFormatter.h"
#include "core/PurchaseHandler.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "playfield/Game.h"
#include "progression/BallRow.h"
#include "ui/MenuHandler.h"

// The shop's screen: its rows, the unlock offer and the two modals. The price and stat lookups
// are in BallList.cpp.

namespace {

void SetText(platform::Text* widget, const std::string& text) {
  if (widget != nullptr) widget->text = text;
}

void SetPicture(platform::Image* widget, const std::string& image) {
  if (widget != nullptr) widget->picture = "Balls/" + image;
}

std::string Money(std::int64_t amount) { return "$" + NumberFormatter::format(amount); }

std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

platform::Button* ButtonOf(platform::GameObject* object) {
  return object != nullptr ? object->GetComponent<platform::Button>() : nullptr;
}

void SetInteractable(platform::GameObject* object, bool interactable) {
  if (platform::Button* button = ButtonOf(object)) button->interactable = interactable;
}

/// Each choice's listener reaches the shop through `current`: a click must never reach a shop
/// that is gone.
void Rewire(platform::Button* button, std::function<void()> call) {
  if (button == nullptr) return;
  button->RemoveAllListeners();
  button->AddListener(std::move(call));
}

}  // namespace

void BallList::ReRender() {
  if (GameState::current == nullptr) {
    Warn("BallList: no game state; the shop is not drawn");
    return;
  }
  const auto& roster = GameState::current->ballState;
  unlockedKinds = {};

  // The rows of the last render go at the end of the frame; until then they must not be
  // reachable through the shop, which would otherwise refresh rows that are about to vanish.
  if (scrollView != nullptr) {
    const std::vector<platform::GameObject*> oldRows = scrollView->Children();
    for (platform::GameObject* child : oldRows) GetScene().Destroy(*child);
  } else if (!warnedNoList_) {
    warnedNoList_ = true;
    Warn("BallList: no scroll view set; the shop's rows are not drawn");
  }
  ballRows = {};
  unlockButton = nullptr;

  for (const auto& entry : roster) {
    unlockedKinds.push_back(entry.first);
    BuildRow(entry.first);
  }
  if (roster.size() < kinds.size()) BuildUnlockRow();

  ChangeAllButtonStates();
  SetNextKinds();
}

void BallList::BuildRow(const std::string& kind) {
  if (scrollView == nullptr) return;
  platform::GameObject& object = GetScene().Instantiate(ballRowPrefab, {}, scrollView);
  // The row is found by this name (the headless player presses its buttons by name).
  object.name = "ball_row_" + kind;
  BallRow* row = object.GetComponent<BallRow>();
  if (row == nullptr) {
    Warn("BallList: the row template has no BallRow; the '" + kind + "' row is not shown");
    return;
  }

  // A press buys the selector's amount as it stands when the press comes.
  const auto wire = [&kind](platform::GameObject* buttonObject, RowPurchase what) {
    if (platform::Button* button = ButtonOf(buttonObject)) {
      button->AddListener([kind, what] {
        if (PurchaseHandler::current == nullptr) return;
        const BuyAmount amount = BallList::current != nullptr ? BallList::current->buyAmount : BuyAmount::One;
        PurchaseHandler::current->Buy(kind, what, amount);
      });
    }
  };
  wire(row->buyButton, RowPurchase::Ball);
  wire(row->speedButton, RowPurchase::Speed);
  wire(row->powerButton, RowPurchase::Power);
  if (platform::Button* remove = ButtonOf(row->removeButton)) {
    remove->AddListener([kind] {
      if (BallList::current != nullptr) BallList::current->StartRemoveBall(kind);
    });
  }

  ballRows.insert_or_assign(kind, row);
  ReRender(kind);
  SetText(row->ballName, UpperCase(kind));
  if (row->image != nullptr) {
    if (const BallInfo* ball = GameState::current->FindBall(kind)) SetPicture(row->image, ball->image);
  }
}

void BallList::BuildUnlockRow() {
  // Only reached with fewer kinds owned than there are, so the index is 1 to 4.
  const std::size_t position = std::min(unlockedKinds.size(), Constants::BASE_PRICES.size() - 1);
  unlockCost = Constants::BASE_PRICES[position].unlockPrice;
  if (scrollView == nullptr) return;

  platform::GameObject& row = GetScene().Instantiate(unlockPrefab, {}, scrollView);
  row.name = "unlock_row";
  platform::GameObject* buttonObject = row.Children().empty() ? nullptr : row.Children().front();
  unlockButton = ButtonOf(buttonObject);
  if (unlockButton == nullptr) {
    Warn("BallList: the unlock row template has no button on its first child");
    return;
  }
  unlockButton->AddListener([] {
    if (BallList::current != nullptr) BallList::current->InitiateBallUnlock();
  });
  if (!buttonObject->Children().empty()) {
    SetText(buttonObject->Children().front()->GetComponent<platform::Text>(), "UNLOCK NEXT BALL\n" + Money(unlockCost));
  }
}

void BallList::ReRender(const std::string& kind) {
  const auto found = ballRows.find(kind);
  if (found == ballRows.end() || found->second == nullptr || GameState::current == nullptr) return;
  const BallInfo* ball = GameState::current->FindBall(kind);
  if (ball == nullptr) return;

  BallRow& row = *found->second;
  SetText(row.priceText, PriceLabel(kind, RowPurchase::Ball));
  SetText(row.speedPriceText, PriceLabel(kind, RowPurchase::Speed));
  SetText(row.powerPriceText, PriceLabel(kind, RowPurchase::Power));
  SetText(row.countText, std::to_string(ball->count));
  SetText(row.speedText, NumberFormatter::formatFloat(static_cast<double>(GetSpeed(kind))));
  SetText(row.powerText, NumberFormatter::format(static_cast<std::int64_t>(GetPower(kind))));
  SetInteractable(row.removeButton, ball->count > 1);
}

std::string BallList::PriceLabel(const std::string& kind, RowPurchase what) const {
  if (buyAmount == BuyAmount::One) {
    switch (what) {
      case RowPurchase::Ball:
        return Money(GetBallCost(kind));
      case RowPurchase::Speed:
        return Money(GetSpeedCost(kind));
      case RowPurchase::Power:
        return Money(GetPowerCost(kind));
    }
  }
  const BulkQuote quote = QuoteBulk(kind, what, buyAmount);
  // "×" is U+00D7, which the game's font has.
  return "\u00d7" + std::to_string(quote.count) + "\n" + Money(quote.total);
}

bool BallList::CanBuy(const std::string& kind, RowPurchase what) const {
  const GameState& state = *GameState::current;
  if (buyAmount != BuyAmount::One) return QuoteBulk(kind, what, buyAmount).affordable;
  // Money and the limit are read again for every test: nothing here changes them, but the
  // rule is stated per button.
  switch (what) {
    case RowPurchase::Ball:
      return state.ownedBalls < state.GetMaxBalls() && state.money >= GetBallCost(kind);
    case RowPurchase::Speed:
      return state.money >= GetSpeedCost(kind);
    case RowPurchase::Power:
      return state.money >= GetPowerCost(kind);
  }
  return false;
}

void BallList::ChangeAllButtonStates() {
  if (GameState::current == nullptr) return;
  const GameState& state = *GameState::current;
  for (const auto& [kind, ball] : state.ballState) {
    // How many ×Max buys depends on the money, so its prices follow every change of it.
    if (buyAmount == BuyAmount::Max) ReRender(kind);
    ChangeButtonState("count", kind, CanBuy(kind, RowPurchase::Ball));
    ChangeButtonState("speed", kind, CanBuy(kind, RowPurchase::Speed));
    ChangeButtonState("power", kind, CanBuy(kind, RowPurchase::Power));
    ChangeButtonState("remove", kind, ball.count > 1);
  }

  const bool canUnlock = CanAffordUnlock();
  if (unlockButton != nullptr) unlockButton->interactable = canUnlock;
  // The modal's choices follow the unlock button: money spent on the rows still visible beside
  // the open modal must not leave a choice that can no longer be paid for.
  SetInteractable(unlockButton1, canUnlock);
  SetInteractable(unlockButton2, canUnlock);
}

void BallList::ChangeButtonState(const std::string& buttonKind, const std::string& kind, bool active) {
  const auto found = ballRows.find(kind);
  if (found == ballRows.end() || found->second == nullptr) return;
  BallRow& row = *found->second;

  platform::GameObject* object = nullptr;
  if (buttonKind == "count") {
    object = row.buyButton;
  } else if (buttonKind == "speed") {
    object = row.speedButton;
  } else if (buttonKind == "power") {
    object = row.powerButton;
  } else if (buttonKind == "remove") {
    object = row.removeButton;
  } else {
    Warn("BallList: no '" + buttonKind + "' button on a shop row");
    return;
  }
  if (object == nullptr) return;

  if (auto* image = object->GetComponent<platform::Image>()) image->color.a = active ? 1.0f : 0.2f;
  SetInteractable(object, active);
}

void BallList::SetBuyAmount(BuyAmount amount) {
  buyAmount = amount;
  if (GameState::current == nullptr) return;
  for (const auto& entry : GameState::current->ballState) ReRender(entry.first);
  ChangeAllButtonStates();
}

// ---------------------------------------------------------------------------------------------
// Unlocking

platform::Random& BallList::RandomSource() {
  if (platform::Random* random = GetPlatform().random) return *random;
  if (!warnedNoRandom_) {
    warnedNoRandom_ = true;
    Warn("BallList: no random source; the unlock offers come from a fixed sequence");
  }
  return fallbackRandom_;
}

std::string BallList::DrawKind(const std::string& except) {
  platform::Random& random = RandomSource();
  // Redrawn until it fits, so every remaining kind is equally likely; the caller made sure one
  // remains.
  for (;;) {
    const std::string& kind = kinds[static_cast<std::size_t>(random.Range(0, static_cast<int>(kinds.size())))];
    if (!Contains(unlockedKinds, kind) && kind != except) return kind;
  }
}

void BallList::FillChoice(platform::GameObject* choice, platform::Text* title, platform::Text* description,
                          platform::Image* picture, const std::string& kind) {
  const auto found = Constants::BALL_VALUES.find(kind);
  if (found != Constants::BALL_VALUES.end()) {
    SetText(title, found->second.niceName);
    SetText(description, found->second.description);
    SetPicture(picture, found->second.image);
  }
  Rewire(ButtonOf(choice), [kind] {
    if (BallList::current != nullptr) BallList::current->UnlockBall(kind);
  });
}

void BallList::SetNextKinds() {
  const auto unowned = std::count_if(kinds.begin(), kinds.end(),
                                     [this](const std::string& kind) { return !Contains(unlockedKinds, kind); });
  if (!nextKinds.empty() || unowned == 0) return;

  if (unlockButton1 != nullptr) unlockButton1->SetActive(true);
  if (unlockButton2 != nullptr) unlockButton2->SetActive(true);

  const std::string first = DrawKind("");
  FillChoice(unlockButton1, unlockTitleText1, unlockBallText1, unlockBallImage1, first);
  nextKinds.push_back(first);
  if (unowned == 1) {
    if (unlockButton2 != nullptr) unlockButton2->SetActive(false);
    return;
  }

  const std::string second = DrawKind(first);
  nextKinds.push_back(second);
  FillChoice(unlockButton2, unlockTitleText2, unlockBallText2, unlockBallImage2, second);
}

bool BallList::CanAffordUnlock() const {
  if (GameState::current == nullptr) return false;
  const GameState& state = *GameState::current;
  return state.money >= unlockCost && state.ownedBalls < state.GetMaxBalls();
}

void BallList::InitiateBallUnlock() {
  if (!CanAffordUnlock() || unlockedKinds.size() >= kinds.size()) return;
  SetNextKinds();
  if (MenuHandler::current != nullptr) MenuHandler::current->OpenUnlockBall();
}

void BallList::UnlockBall(const std::string& kind) {
  if (GameState::current == nullptr || GameEvents::current == nullptr) {
    Warn("BallList: no game state or event bus; the unlock of '" + kind + "' is ignored");
    return;
  }
  GameState& state = *GameState::current;
  // The choice buttons are not the only way here: an owned or unknown kind, or an unlock the
  // player can no longer pay for, changes nothing.
  const auto values = Constants::BALL_VALUES.find(kind);
  if (values == Constants::BALL_VALUES.end() || !Contains(kinds, kind)) {
    Warn("BallList: no ball kind '" + kind + "' to unlock");
    return;
  }
  if (state.ballState.contains(kind)) {
    Warn("BallList: '" + kind + "' is already unlocked");
    return;
  }
  const std::size_t position = unlockedKinds.size();
  if (position >= Constants::BASE_PRICES.size() || !CanAffordUnlock()) return;

  if (MenuHandler::current != nullptr) MenuHandler::current->DismissUnlockBall();
  nextKinds = {};

  // The price before the kind joins the roster: the button refresh that the money change runs
  // walks the roster and looks up each kind's row, and the new kind has no row until the
  // re-render that its first ball brings.
  GameEvents::current->ChangeMoney(-unlockCost, false);
  state.ballState.insert(kind, BallInfo::FromTables(0, Constants::BASE_PRICES[position], values->second));

  // The game state gives the kind its first ball and re-renders the shop (drawing the next
  // offer); the field puts the ball into play.
  GameEvents::current->IncreaseNumberOfBalls(kind);
}

// ---------------------------------------------------------------------------------------------
// Removing

bool BallList::CanRemove(const std::string& kind) const {
  if (GameState::current == nullptr) return false;
  const BallInfo* ball = GameState::current->FindBall(kind);
  return ball != nullptr && ball->count > 1;
}

void BallList::StartRemoveBall(const std::string& kind) {
  // The row's button is off for a kind's last ball; a call from elsewhere opens nothing either.
  if (!CanRemove(kind)) return;
  SetText(removeBallCount, std::to_string(GameState::current->FindBall(kind)->count));
  const auto values = Constants::BALL_VALUES.find(kind);
  if (values != Constants::BALL_VALUES.end()) {
    SetText(removeBallTitle, values->second.niceName);
    SetPicture(removeBallImage, values->second.image);
  }
  Rewire(removeBallButton, [kind] {
    if (BallList::current != nullptr) BallList::current->RemoveBall(kind);
  });
  if (MenuHandler::current != nullptr) MenuHandler::current->OpenRemoveBall();
}

void BallList::RemoveBall(const std::string& kind) {
  if (!CanRemove(kind)) {
    Warn("BallList: the last '" + kind + "' ball stays");
    return;
  }
  GameState& state = *GameState::current;
  state.FindBall(kind)->Remove();
  state.ownedBalls -= 1;
  state.UpdateBallCountText();
  ReRender(kind);
  ChangeAllButtonStates();
  if (Game::current != nullptr) Game::current->RemoveBall(kind);
  if (MenuHandler::current != nullptr) MenuHandler::current->DismissRemoveBall();
}

void BallList::Reset() {
  unlockedKinds = {};
  nextKinds = {};
  ReRender();
}
