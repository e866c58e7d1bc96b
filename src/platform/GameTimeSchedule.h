#pragma once

#include <limits>
#include <utility>
#include <vector>

namespace platform {

/// A delay that never comes: a fake service given it for an answer never gives that answer, which
/// is how the game sees a service that times out.
inline constexpr double kNever = std::numeric_limits<double>::infinity();

/// What a fake service owes, each answer due at a time on the fake's own clock. That clock moves
/// with the game time the fake is pumped with, but counts from the pumps: a new scene starts its
/// game time at 0 again, and what was pending goes on from where it was.
template <class Answer>
class GameTimeSchedule {
 public:
  double now() const { return now_; }

  void Add(double delay, Answer answer) { pending_.push_back({now_ + delay, std::move(answer)}); }

  /// Drops every pending answer the predicate picks (an ad closed early calls off its own end).
  template <class Predicate>
  void CallOff(Predicate picks) {
    std::erase_if(pending_, [&picks](const Entry& entry) { return picks(entry.answer); });
  }

  /// Moves the clock to `gameTime` and hands out what fell due, in the order it was scheduled,
  /// as a backend's thread would report it.
  std::vector<Answer> Advance(double gameTime) {
    if (gameTime > lastGameTime_) now_ += gameTime - lastGameTime_;
    lastGameTime_ = gameTime;
    std::vector<Answer> due;
    for (auto entry = pending_.begin(); entry != pending_.end();) {
      if (entry->at <= now_) {
        due.push_back(std::move(entry->answer));
        entry = pending_.erase(entry);
      } else {
        ++entry;
      }
    }
    return due;
  }

 private:
  struct Entry {
    double at;
    Answer answer;
  };
  double now_ = 0.0;
  double lastGameTime_ = 0.0;
  std::vector<Entry> pending_;  ///< in the order they were scheduled
};

}  // namespace platform
