#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class MainThreadQueue;

/// How the service treats every request: the app pauses while it is in the background, and the
/// requests' audience.
struct AdConfiguration {
  enum class ChildDirected { Unspecified, Yes, No };
  bool pauseAppInBackground = false;
  ChildDirected childDirectedTreatment = ChildDirected::Unspecified;
  std::vector<std::string> testDeviceIds;
};

/// One load request.
struct AdRequest {
  std::string testDevice;
  bool childDirected = false;
};

/// What the service tells about the ad it loads. Every handler runs on the main thread.
struct RewardedAdEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& error)> failedToLoad;
  std::function<void()> shown;
  std::function<void(const std::string& reward)> earnedReward;
  std::function<void()> closed;
};

/// A rewarded-video ad service holding one ad at a time. Every call is made on the main thread.
/// A backend reports from whatever thread it runs on; each report is only posted to the main-thread
/// queue, in arrival order, and runs there at the top of a later frame. Reports about an ad that a
/// later `Load` replaced are dropped, with one exception: the reward and the close of an ad the
/// player watched still arrive after a new load began, and even after the next ad was shown (a
/// backend may close before it rewards, and confirm the reward late), so a watched ad is never
/// left unpaid. Each ad's reward and close are delivered at most once.
class RewardedAds {
 public:
  explicit RewardedAds(MainThreadQueue& mainThread);
  virtual ~RewardedAds();
  RewardedAds(const RewardedAds&) = delete;
  RewardedAds& operator=(const RewardedAds&) = delete;

  /// Starts the service; `ready` runs on the main thread once it can load ads.
  void Initialise(const AdConfiguration& configuration, std::function<void()> ready);
  /// Drops the current ad (and its reports) and starts loading a fresh one for the ad unit.
  void Load(const std::string& adUnit, const AdRequest& request, RewardedAdEvents events);
  /// Whether the current ad has loaded and not been shown yet.
  bool IsLoaded() const { return state_ == State::Loaded; }
  /// Whether an ad is on screen: from `Show` to its `closed` report. The backend's `shown` comes a
  /// frame or more after `Show`; counting from `Show` keeps a second press in between from asking
  /// again, and a collect from paying before the reward.
  bool IsShowing() const { return showing_; }
  /// Shows the loaded ad; does nothing when none is loaded.
  void Show();
  /// The player closes the ad on screen before its end: it closes without a reward.
  void CloseEarly();

  /// For the service's user going away (its scene replaced): drops every ad and handler, so no
  /// report reaches a handler whose owner is gone.
  void Release();

  /// Whole seconds left on the ad on screen, for its countdown.
  virtual int SecondsLeft() const = 0;
  /// The app was minimised (true) or came back: an ad on screen stops counting meanwhile.
  virtual void SetPaused(bool /*paused*/) {}
  /// Called every frame on the main thread with the game time; a backend without threads answers
  /// from here.
  virtual void Pump(double /*gameTime*/) {}

  const AdConfiguration& configuration() const { return configuration_; }
  const AdRequest& lastRequest() const { return lastRequest_; }

 protected:
  enum class Report { Ready, Loaded, FailedToLoad, Shown, EarnedReward, Closed };
  /// Safe from any thread: posts the report about ad `ad` to the main thread. `detail` is the
  /// error of a failed load or the name of an earned reward.
  void Post(std::uint64_t ad, Report report, std::string detail = {});

  /// The backend's side; each is called on the main thread and answers through `Post`.
  virtual void BeginInitialise() = 0;
  virtual void BeginLoad(std::uint64_t ad, const std::string& adUnit) = 0;
  virtual void BeginShow(std::uint64_t ad) = 0;
  virtual void BeginClose(std::uint64_t ad) = 0;

 private:
  enum class State { None, Loading, Loaded, Failed, Shown };
  struct Shared;
  /// An ad the player was shown, with the handlers of its load, until its reward has come.
  struct Watched {
    std::uint64_t ad = 0;
    RewardedAdEvents events;
    bool shown = false;  ///< its `shown` report came
    bool rewarded = false;
    bool closed = false;
  };
  /// How many shown ads still wait for a late reward; an older one (skipped, or from a backend
  /// that never confirms) is forgotten.
  static constexpr std::size_t kWatchedKept = 4;
  Watched* FindWatched(std::uint64_t ad);
  Watched* Latest() { return watched_.empty() ? nullptr : &watched_.back(); }
  void Deliver(std::uint64_t ad, Report report, const std::string& detail);

  MainThreadQueue& mainThread_;
  /// Outlives the service in the queue's pending work, so a report posted late runs harmlessly.
  std::shared_ptr<Shared> shared_;
  AdConfiguration configuration_;
  AdRequest lastRequest_;
  std::function<void()> ready_;

  // Main-thread state.
  std::uint64_t nextAd_ = 1;
  std::uint64_t currentAd_ = 0;
  State state_ = State::None;
  RewardedAdEvents events_;
  std::vector<Watched> watched_;  ///< in the order shown, the latest last
  bool showing_ = false;          ///< the latest shown ad is on screen
};

}  // namespace platform
