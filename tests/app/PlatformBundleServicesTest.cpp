/*
 * Builds real bundles in window and headless mode over a save path in a temporary folder, uses
 * their notification and store services, and then looks at which files appeared. Both modes must
 * do the same work for the caller; they differ in what reaches the disk and in whether a purchase
 * prompt exists.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "app/PlatformBundle.h"
#include "platform/MainThreadQueue.h"
#include "platform/services/Notifications.h"
#include "platform/services/PurchasePrompt.h"
#include "platform/services/Store.h"
#include "support/SpecialOfferPurchase.h"

namespace {

namespace fs = std::filesystem;

/// Where each front-end keeps its reminders and its purchase ledger: the window beside the save,
/// headless nowhere.
class PlatformBundleServicesTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side apart. Tests within one process share
  // the folder, which is why it is emptied before and after each.
  fs::path folder = fs::temp_directory_path() / ("pelloquay-bundle-" + std::to_string(::getpid()));
  CommandLine options;

  void SetUp() override {
    fs::remove_all(folder);
    // The expected file names follow from this one: save.db gives save-notifications.json and
    // save-store.json.
    options.savePath = (folder / "save.db").string();
    options.quiet = true;
    options.seed = 1;
    options.startTime = 1'800'000'000;
  }
  void TearDown() override { fs::remove_all(folder); }

  // A failed ASSERT here leaves only this helper, and the calling test carries on with its own
  // checks.
  static void ScheduleOne(PlatformBundle& bundle) {
    platform::Platform& services = bundle.platform();
    ASSERT_NE(services.notifications, nullptr);
    ASSERT_NE(services.analytics, nullptr);
    ASSERT_NE(services.push, nullptr);
    ASSERT_NE(services.social, nullptr);
    // The channel comes first, because the reminder refers to it by the same id.
    services.notifications->RegisterChannel({"pelloquay_channel_id", "Default Channel", "Generic notifications"});
    services.notifications->Schedule(
        platform::NotificationAfter(*services.clock, 3600, "pelloquay_channel_id", "Your daily bonus is ready", "x"));
  }
};

TEST_F(PlatformBundleServicesTest, TheWindowKeepsRemindersInAFileBesideTheSave) {
  {
    // The inner scope destroys this bundle before the second one opens the same path, so the
    // reminder counted below must have come from the file.
    PlatformBundle bundle(options, PlatformBundle::Mode::Window, fs::current_path());
    ScheduleOne(bundle);
  }
  EXPECT_TRUE(fs::exists(folder / "save-notifications.json"));
  PlatformBundle again(options, PlatformBundle::Mode::Window, fs::current_path());
  EXPECT_EQ(again.platform().notifications->Pending().size(), 1u);
}

TEST_F(PlatformBundleServicesTest, AHeadlessRunWritesNoNotificationFile) {
  {
    PlatformBundle bundle(options, PlatformBundle::Mode::Headless, fs::current_path());
    ScheduleOne(bundle);
    // Shows that the reminder was accepted, so the missing file below cannot be put down to
    // nothing having been scheduled. That check waits for the bundle's end, which also covers a
    // write on destruction.
    EXPECT_EQ(bundle.platform().notifications->Pending().size(), 1u);
  }
  EXPECT_FALSE(fs::exists(folder / "save-notifications.json"));
}

TEST_F(PlatformBundleServicesTest, TheWindowsStoreAsksThePlayerAndKeepsItsLedgerBesideTheSave) {
  PlatformBundle bundle(options, PlatformBundle::Mode::Window, fs::current_path());
  ASSERT_NE(bundle.platform().store, nullptr);
  ASSERT_NE(bundle.platform().purchasePrompt, nullptr);
  EXPECT_EQ(BuyTheSpecialOffer(bundle.platform()), 1);
  EXPECT_TRUE(fs::exists(folder / "save-store.json"));
}

TEST_F(PlatformBundleServicesTest, AHeadlessStoreConfirmsByItselfAndWritesNoLedger) {
  PlatformBundle bundle(options, PlatformBundle::Mode::Headless, fs::current_path());
  ASSERT_NE(bundle.platform().store, nullptr);
  // With no prompt to answer, the purchase must still give the same result as in the window.
  EXPECT_EQ(bundle.platform().purchasePrompt, nullptr);
  EXPECT_EQ(BuyTheSpecialOffer(bundle.platform()), 1);
  EXPECT_FALSE(fs::exists(folder / "save-store.json"));
}

}  // namespace
