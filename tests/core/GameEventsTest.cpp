/*
 * Drives the event bus through its raise methods and checks what the channel subscribers receive.
 * The fixture's recorders turn each delivery into a line of text in a shared journal, so a test
 * subscribes, raises, and compares the whole journal to see which handlers ran, in which order and
 * with which payload. Further tests cover subscription tokens, a handler list that changes during
 * a raise, and a handler that throws. The test of the current pointer builds a scene, because
 * there the bus has to be added to one as a component.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace {

/// A bus built standalone (its channels need no scene) and a journal of every call.
class GameEventsTest : public ::testing::Test {
 protected:
  GameEvents bus;
  std::vector<std::string> calls;

  // The handler captures the fixture by pointer and the label by value, so it may outlive the
  // label passed in but not the fixture. With label "before", a change of 5 and income true, it
  // records "before.money 5 income".
  std::function<void(std::int64_t, bool)> MoneyRecorder(const std::string& label) {
    return [this, label](std::int64_t change, bool income) {
      calls.push_back(label + ".money " + std::to_string(change) + (income ? " income" : " fixed"));
    };
  }
  std::function<void(const std::string&)> KindRecorder(const std::string& label) {
    return [this, label](const std::string& kind) { calls.push_back(label + " " + kind); };
  }
};

TEST(GameEventsCurrent, ABusAddedToASceneIsCurrentAndDestroyingItClearsThat) {
  platform::Platform platform;
  platform::Scene scene{platform};
  GameEvents& first = scene.CreateObject("game_events").AddComponent<GameEvents>();
  EXPECT_EQ(GameEvents::current, &first);
  GameEvents& replacement = scene.CreateObject("game_events").AddComponent<GameEvents>();
  EXPECT_EQ(GameEvents::current, &replacement);
  // The older bus is still in the scene here. Destroying the newer one must leave no current bus
  // at all, and must not fall back to the older one. The frame runs before the check because the
  // test expects the destruction to be done only by then.
  scene.Destroy(replacement.Owner());
  scene.RunFrame(platform::Time::kFixedStep);
  EXPECT_EQ(GameEvents::current, nullptr);
}

TEST_F(GameEventsTest, EachRaiseReachesOnlyItsOwnChannelWithItsPayload) {
  bus.onBallSpeedIncreased.Subscribe(KindRecorder("speed"));
  bus.onNumberOfBallsIncreased.Subscribe(KindRecorder("balls"));
  bus.onMoneyChange.Subscribe(MoneyRecorder("state"));
  bus.onBallPowerIncreased.Subscribe(KindRecorder("power"));
  bus.onBallUnlocked.Subscribe(KindRecorder("unlocked"));
  bus.onGemsChange.Subscribe([this](std::int32_t change) { calls.push_back("gems " + std::to_string(change)); });
  bus.onAdWatch.Subscribe([this] { calls.push_back("ad"); });

  struct Case {
    std::function<void()> raise;
    std::string expected;
  };
  // The amount -9000000000 does not fit in 32 bits, so a channel that narrowed its payload would
  // record a different text.
  const std::vector<Case> cases{
      {[&] { bus.BallSpeedIncreased("sniper"); }, "speed sniper"},
      {[&] { bus.IncreaseNumberOfBalls("scatter"); }, "balls scatter"},
      {[&] { bus.ChangeMoney(-9000000000, false); }, "state.money -9000000000 fixed"},
      {[&] { bus.ChangeMoney(42, true); }, "state.money 42 income"},
      {[&] { bus.BallPowerIncreased("wrecking"); }, "power wrecking"},
      {[&] { bus.BallUnlocked("ping_pong"); }, "unlocked ping_pong"},
      {[&] { bus.ChangeGems(-3); }, "gems -3"},
      {[&] { bus.AdWatch(); }, "ad"},
  };
  for (const Case& c : cases) {
    // The journal is emptied before each raise. Comparing it with a single line then shows both
    // that the right channel fired and that the other six stayed silent.
    calls.clear();
    c.raise();
    EXPECT_EQ(calls, std::vector<std::string>{c.expected});
  }
}

TEST_F(GameEventsTest, RaisingAChannelWithoutSubscribersDoesNothing) {
  bus.onMoneyChange.Subscribe(MoneyRecorder("state"));
  bus.BallSpeedIncreased("basic");
  bus.AdWatch();
  EXPECT_TRUE(calls.empty());
}

TEST_F(GameEventsTest, HandlersRunInSubscriptionOrderAndAZeroChangeReachesEveryOne) {
  bus.onMoneyChange.Subscribe(MoneyRecorder("state"));
  bus.onMoneyChange.Subscribe(MoneyRecorder("boosts"));
  bus.ChangeMoney(0, false);
  EXPECT_EQ(calls, (std::vector<std::string>{"state.money 0 fixed", "boosts.money 0 fixed"}));
}

TEST_F(GameEventsTest, ABallPurchaseDeliversTheNewBallEverywhereBeforeAnyoneSeesThePrice) {
  bus.onNumberOfBallsIncreased.Subscribe(KindRecorder("field"));
  bus.onNumberOfBallsIncreased.Subscribe(KindRecorder("state"));
  bus.onMoneyChange.Subscribe(MoneyRecorder("state"));

  // The two raises are separate calls, and each runs its handlers before it returns. The order
  // therefore comes from the publisher: swapping these calls would show the price first.
  bus.IncreaseNumberOfBalls("basic");
  bus.ChangeMoney(-6, false);

  EXPECT_EQ(calls, (std::vector<std::string>{"field basic", "state basic", "state.money -6 fixed"}));
}

TEST_F(GameEventsTest, TheSameHandlerTwiceIsCalledTwiceAndUnsubscribeRemovesOneRegistration) {
  const auto handler = MoneyRecorder("twice");
  const Subscription first = bus.onMoneyChange.Subscribe(handler);
  bus.onMoneyChange.Subscribe(MoneyRecorder("between"));
  const Subscription last = bus.onMoneyChange.Subscribe(handler);
  EXPECT_NE(first, last);

  // A token stands for one registration, not for the handler behind it. Removing the last one
  // leaves "twice" ahead of "between"; removing the first match instead would leave them the other
  // way round.
  bus.onMoneyChange.Unsubscribe(last);
  bus.ChangeMoney(1, true);
  EXPECT_EQ(calls, (std::vector<std::string>{"twice.money 1 income", "between.money 1 income"}));
}

TEST_F(GameEventsTest, UnsubscribingWhatIsNotRegisteredChangesNothing) {
  const Subscription state = bus.onGemsChange.Subscribe([this](std::int32_t) { calls.push_back("state"); });
  const Subscription elsewhere = bus.onMoneyChange.Subscribe(MoneyRecorder("other channel"));

  // An empty token, a token from another channel and a token already used are each ignored. The
  // money handler still runs at the end although its token was passed to the gems channel.
  bus.onGemsChange.Unsubscribe(Subscription{});
  bus.onGemsChange.Unsubscribe(elsewhere);
  bus.onGemsChange.Unsubscribe(state);
  bus.onGemsChange.Unsubscribe(state);

  bus.ChangeGems(1);
  bus.ChangeMoney(1, false);
  EXPECT_EQ(calls, std::vector<std::string>{"other channel.money 1 fixed"});
}

TEST_F(GameEventsTest, AnEmptyHandlerIsIgnored) {
  const Subscription token = bus.onAdWatch.Subscribe(nullptr);
  EXPECT_FALSE(token.Valid());
  EXPECT_EQ(bus.onAdWatch.HandlerCount(), 0u);
  EXPECT_NO_THROW(bus.AdWatch());
}

TEST_F(GameEventsTest, ARaiseWorksOnTheListItStartedWith) {
  // The first handler subscribes a newcomer and removes the one after it, mid-raise.
  Subscription second;
  // The token is captured by reference because it is assigned only after this handler is
  // subscribed; a copy would still be the empty token.
  bus.onGemsChange.Subscribe([&](std::int32_t) {
    calls.push_back("first");
    bus.onGemsChange.Subscribe([&](std::int32_t) { calls.push_back("newcomer"); });
    bus.onGemsChange.Unsubscribe(second);
  });
  second = bus.onGemsChange.Subscribe([&](std::int32_t) { calls.push_back("second"); });

  bus.ChangeGems(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

  calls.clear();
  // The first handler adds another newcomer in this raise too, but only the one from the previous
  // raise is on the list it started with.
  bus.ChangeGems(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "newcomer"}));
}

TEST_F(GameEventsTest, AFailingHandlerStopsTheRaiseAndReachesThePublisher) {
  bus.onMoneyChange.Subscribe(MoneyRecorder("before"));
  bus.onMoneyChange.Subscribe([](std::int64_t, bool) { throw std::runtime_error("handler failed"); });
  bus.onMoneyChange.Subscribe(MoneyRecorder("after"));

  // The exception passes through ChangeMoney to the caller. Handlers that already ran are not
  // undone, and those after the failing one miss the event.
  EXPECT_THROW(bus.ChangeMoney(5, true), std::runtime_error);
  EXPECT_EQ(calls, std::vector<std::string>{"before.money 5 income"});
}

}  // namespace
