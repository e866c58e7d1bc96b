#include "platform/FakeRewardedAds.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

int FakeRewardedAds::SecondsLeft() const {
  if (!IsShowing()) return 0;
  return static_cast<int>(std::ceil(std::max(0.0, showEnds_ - now_)));
}

void FakeRewardedAds::Pump(double gameTime) {
  // The fake counts its own time from the pumps: a new scene starts its game time at 0 again, and
  // what was pending goes on from where it was.
  if (gameTime > lastGameTime_) now_ += gameTime - lastGameTime_;
  lastGameTime_ = gameTime;
  // Due answers go out in the order they were scheduled, as a backend's thread would report them.
  std::vector<Answer> due;
  for (auto answer = answers_.begin(); answer != answers_.end();) {
    if (answer->at <= now_) {
      due.push_back(std::move(*answer));
      answer = answers_.erase(answer);
    } else {
      ++answer;
    }
  }
  for (Answer& answer : due) Post(answer.ad, answer.report, std::move(answer.detail));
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
  showEnds_ = now_ + watchSeconds;
  Schedule(0.0, ad, Report::Shown);
  if (!rewardBeforeClose) Schedule(watchSeconds, ad, Report::Closed);
  Schedule(watchSeconds, ad, Report::EarnedReward, rewardName);
  if (rewardBeforeClose) Schedule(watchSeconds, ad, Report::Closed);
  // The duplicate comes a few frames later, when the first has long been granted.
  if (rewardTwice) Schedule(watchSeconds + 0.1, ad, Report::EarnedReward, rewardName);
}

void FakeRewardedAds::BeginClose(std::uint64_t ad) {
  // The ad's own end is called off: it closes now, unpaid.
  std::erase_if(answers_, [ad](const Answer& answer) { return answer.ad == ad; });
  Schedule(0.0, ad, Report::Closed);
}

void FakeRewardedAds::Schedule(double delay, std::uint64_t ad, Report report, std::string detail) {
  answers_.push_back({now_ + delay, ad, report, std::move(detail)});
}

}  // namespace platform
