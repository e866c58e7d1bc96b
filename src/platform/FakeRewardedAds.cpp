#include "platform/FakeRewardedAds.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// What the countdown shows of an ad that never ends (`kNever`): a whole count, held there.
constexpr double kLongestCountdown = 3600.0;
// A second report comes this long after the first, when the first has long been handled.
constexpr double kRepeatSeconds = 0.1;

}  // namespace

int FakeRewardedAds::SecondsLeft() const {
  if (!IsShowing()) return 0;
  return static_cast<int>(std::ceil(std::clamp(showEnds_ - answers_.now(), 0.0, kLongestCountdown)));
}

void FakeRewardedAds::Pump(double gameTime) {
  for (Answer& answer : answers_.Advance(gameTime)) Post(answer.ad, answer.report, std::move(answer.detail));
}

void FakeRewardedAds::BeginInitialise() { Schedule(initialiseSeconds, 0, Report::Ready); }

void FakeRewardedAds::BeginLoad(std::uint64_t ad, const std::string& /*adUnit*/) {
  ++loads_;
  if (failLoadsWith.empty()) {
    Schedule(loadSeconds, ad, Report::Loaded);
  } else {
    Schedule(loadSeconds, ad, Report::FailedToLoad, failLoadsWith);
  }
}

void FakeRewardedAds::BeginShow(std::uint64_t ad) {
  showEnds_ = answers_.now() + watchSeconds;
  Schedule(0.0, ad, Report::Shown);
  const double rewardAt = watchSeconds + rewardLateSeconds;
  if (!rewardBeforeClose) Schedule(watchSeconds, ad, Report::Closed);
  if (!withholdReward) Schedule(rewardAt, ad, Report::EarnedReward, rewardName);
  if (rewardBeforeClose) Schedule(std::max(watchSeconds, rewardAt), ad, Report::Closed);
}

void FakeRewardedAds::BeginClose(std::uint64_t ad) {
  // The ad's own end is called off: it closes now, unpaid.
  answers_.CallOff([ad](const Answer& answer) { return answer.ad == ad; });
  Schedule(0.0, ad, Report::Closed);
}

void FakeRewardedAds::Schedule(double delay, std::uint64_t ad, Report report, std::string detail) {
  answers_.Add(delay, {ad, report, detail});
  if (answerTwice) answers_.Add(delay + kRepeatSeconds, {ad, report, std::move(detail)});
}

}  // namespace platform
