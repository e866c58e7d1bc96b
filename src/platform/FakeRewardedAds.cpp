#include "platform/FakeRewardedAds.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

int FakeRewardedAds::SecondsLeft() const {
  if (!IsShowing()) return 0;
  return static_cast<int>(std::ceil(std::max(0.0, showEnds_ - answers_.now())));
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
  if (!rewardBeforeClose) Schedule(watchSeconds, ad, Report::Closed);
  Schedule(watchSeconds, ad, Report::EarnedReward, rewardName);
  if (rewardBeforeClose) Schedule(watchSeconds, ad, Report::Closed);
  // The duplicate comes a few frames later, when the first has long been granted.
  if (rewardTwice) Schedule(watchSeconds + 0.1, ad, Report::EarnedReward, rewardName);
}

void FakeRewardedAds::BeginClose(std::uint64_t ad) {
  // The ad's own end is called off: it closes now, unpaid.
  answers_.CallOff([ad](const Answer& answer) { return answer.ad == ad; });
  Schedule(0.0, ad, Report::Closed);
}

void FakeRewardedAds::Schedule(double delay, std::uint64_t ad, Report report, std::string detail) {
  answers_.Add(delay, {ad, report, std::move(detail)});
}

}  // namespace platform
