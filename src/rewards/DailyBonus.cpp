#include "rewards/DailyBonus.h"

#include <algorithm>
#include <string>

#include "core/Constants.h"
#include "core/Epoch.h"
#include "core/GameEvents.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "services/Services.h"

void DailyBonus::Start() {
  if (gemCount != nullptr) gemCount->text = std::to_string(Constants::DAILY_BONUS_GEMS);
}

void DailyBonus::Check() {
  const std::int32_t now = Epoch::Current();
  // A claim stamped later than now (the clock was set back) counts as a claim now, and is kept so:
  // left in the future it would lock the bonus until the clock caught up, months perhaps.
  if (dailyBonusClaimed > now) dailyBonusClaimed = now;
  const std::int32_t counted = now >= latestClaim ? std::max(dailyBonusClaimed, latestClaim) : dailyBonusClaimed;
  const std::int64_t since = static_cast<std::int64_t>(now) - counted;
  if (since > Constants::DAILY_BONUS_LIFETIME && modal != nullptr) modal->SetActive(true);
}

void DailyBonus::Claim() {
  // Reachable only through the modal, so a hidden modal means this claim was already paid: a
  // second press in the same frame, or a call from outside the button, must not pay twice.
  if (modal == nullptr || !modal->ActiveSelf()) return;

  if (GameEvents::current != nullptr) GameEvents::current->ChangeGems(Constants::DAILY_BONUS_GEMS);
  dailyBonusClaimed = Epoch::Current();
  latestClaim = std::max(latestClaim, dailyBonusClaimed);
  modal->SetActive(false);

  // The reminder for the next bonus.
  if (Services::current != nullptr) {
    const Delay delay = ReminderDelay();
    Services::current->ScheduleNotificationAndroid("Your daily bonus is ready", "Claim it NOW!", delay.hours,
                                                   delay.minutes, delay.seconds);
  }
}

DailyBonus::Delay DailyBonus::ReminderDelay() {
  Delay delay;
  delay.hours = Constants::DAILY_BONUS_LIFETIME / 3600;
  delay.minutes = (Constants::DAILY_BONUS_LIFETIME - delay.hours * 3600) / 60;
  delay.seconds = Constants::DAILY_BONUS_LIFETIME - delay.hours * 3600 - delay.minutes * 60;
  return delay;
}
