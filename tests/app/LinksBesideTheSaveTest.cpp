// The files the game keeps beside the save under names of its own — the log, the reminders, the
// purchase ledger, the settings' import file — when a link planted at that name leads out of the
// save's folder: the game plays on without that file, says so, and the file the link points at
// is neither read nor written.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/PlatformBundle.h"
#include "core/GameState.h"
#include "persistence/SaveTransfer.h"
#include "platform/MainThreadQueue.h"
#include "platform/SaveStore.h"
#include "platform/services/Notifications.h"
#include "platform/services/PurchasePrompt.h"
#include "platform/services/Store.h"
#include "support/SavedGameFixture.h"
#include "support/SpecialOfferPurchase.h"

namespace {

namespace fs = std::filesystem;

/// Valid JSON for the reminders and the ledger alike, so only the link can keep it from being read.
constexpr const char* kPrivate = R"({"owned": ["pq_special_offer"], "note": "Zprivate-c7e0"})";

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LinksBesideTheSaveTest, TheLogRemindersAndLedgerAreNotUsedThroughALinkOut) {
  const fs::path scratch = fs::temp_directory_path() / ("pelloquay-links-" + std::to_string(::getpid()));
  fs::remove_all(scratch);
  const fs::path saves = scratch / "saves";
  const fs::path outside = scratch / "private";
  fs::create_directories(saves);
  fs::create_directories(outside);
  const char* planted[] = {"pelloquay.log", "save-notifications.json", "save-store.json"};
  for (const char* name : planted) {
    std::ofstream(outside / name) << kPrivate;
    fs::create_symlink(outside / name, saves / name);
  }
  CommandLine options;
  options.savePath = (saves / "save.db").string();
  options.seed = 1;

  ::testing::internal::CaptureStderr();
  {
    PlatformBundle bundle(options, PlatformBundle::Mode::Window, fs::current_path());
    platform::Platform& services = bundle.platform();
    EXPECT_TRUE(services.notifications->Pending().empty()) << "the linked reminders were not read";
    services.notifications->RegisterChannel({"pelloquay_channel_id", "Default Channel", "Generic notifications"});
    services.notifications->Schedule(
        platform::NotificationAfter(*services.clock, 3600, "pelloquay_channel_id", "Your daily bonus is ready", "x"));
    EXPECT_EQ(services.notifications->Pending().size(), 1u) << "kept in memory";
    BuyTheSpecialOffer(services);
    bundle.log().Line("a line the log file must not get");
  }
  const std::string told = ::testing::internal::GetCapturedStderr();

  for (const char* name : planted) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadBytes(outside / name), kPrivate) << "the file the link points at is as it was";
    EXPECT_TRUE(fs::is_symlink(saves / name)) << "and the link is left in place";
    EXPECT_NE(told.find("Not using " + (saves / name).string() + ": it leads out of its folder"), std::string::npos)
        << told;
  }
  EXPECT_EQ(told.find("Zprivate"), std::string::npos) << told;
  fs::remove_all(scratch);
}

class SettingsImportLinkTest : public SavedGameFixture {};

TEST_F(SettingsImportLinkTest, TheSettingsImportDoesNotFollowALinkOutOfTheSavesFolder) {
  // Another save of this game elsewhere, reached by a link at the import file's name.
  const fs::path outside = folder.string() + "-private";
  fs::create_directories(outside);
  platform::SaveStore::Open(outside / "other.db", log)->SetLong("state_money", 777);
  fs::create_symlink(outside / "other.db", folder / SaveTransfer::kImportName);
  GameState::current->money = 99;

  ASSERT_TRUE(ImportFromSettings());

  EXPECT_FALSE(scene->restartRequested());
  EXPECT_TRUE(log.Contains("is not imported: it leads out of its folder"));
  EXPECT_EQ(GameState::current->money, 99);
  fs::remove_all(outside);
}

}  // namespace
