/*
 * Drives DesktopStore and StoreLedger through start-up, purchases, restores and bad ledger files,
 * checking what the listener hears, what the log says and what ends up on disk. Store tests put
 * store.json in place or leave it out, then call Started, which initialises a store and runs the
 * queue once. A purchase is asked for, answered at the prompt if one appears, and delivered to the
 * listener only when the queue runs again, so the place of each RunPending matters to the
 * assertions after it. Tests of the ledger alone build it directly on a path, with no store or
 * queue.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Resources.h"
#include "platform/services/DesktopStore.h"
#include "platform/services/StoreLedger.h"
#include "support/StoreRecorder.h"

namespace {

namespace fs = std::filesystem;
using platform::PurchaseFailureReason;

// A file that cannot be opened reads as an empty string. Passed on to the JSON parser that throws,
// so a ledger that was never written fails its test.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// next line reads them.
void WriteAll(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// pq_550_gems is listed but unavailable, which still yields a product, with availableToPurchase
// false. An identifier absent from this list, such as pq_2500_gems, yields no product at all.
constexpr const char* kSettings = R"({"products": [
  {"id": "pq_special_offer", "type": "non_consumable", "title": "Special Offer", "price": "$4.99"},
  {"id": "pq_100_gems", "type": "consumable", "title": "100 Gems", "price": "$0.99"},
  {"id": "pq_550_gems", "type": "consumable", "title": "550 Gems", "price": "$4.99", "available": false}]})";

using Recorder = StoreRecorder;

/// A fresh folder per test holding the assets (with the store's settings when a test writes
/// them) and the ledger's place beside a save.
class DesktopStoreTest : public ::testing::Test {
 protected:
  fs::path folder;
  fs::path assets;
  fs::path ledgerFile;
  platform::Log log;
  platform::MainThreadQueue queue;
  Recorder listener;

  // The process id and test name keep tests running in parallel out of each other's folders, and
  // remove_all clears leftovers under the same name. The name of a parameterised test contains a
  // slash, so its folder is nested and create_directories has to make the parents too.
  void SetUp() override {
    log.SetEchoToStderr(false);
    log.StartCapture();
    folder = fs::temp_directory_path() / ("pelloquay-store-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    assets = folder / "assets";
    fs::create_directories(assets);
    ledgerFile = folder / "save-store.json";
  }
  void TearDown() override { fs::remove_all(folder); }

  void WriteSettings(const std::string& text) { WriteAll(assets / "store.json", text); }

  /// A store on this folder's assets, started with these products and past the frame that answers.
  std::unique_ptr<platform::DesktopStore> Started(std::vector<platform::ProductDefinition> products,
                                                  const fs::path& ledger = {}, platform::StoreListener* to = nullptr) {
    // Destroys the Resources that an earlier store was built on, so that store must be gone before
    // a second call. The reopening test ensures this with an inner scope.
    resources = std::make_unique<platform::Resources>(assets, &log);
    auto store = std::make_unique<platform::DesktopStore>(queue, *resources, &log, ledger);
    store->Initialize(std::move(products), to != nullptr ? *to : listener);
    queue.RunPending();
    return store;
  }

  // Owned by the fixture because Started returns a store built on it; the store is a local of the
  // test and is destroyed first.
  std::unique_ptr<platform::Resources> resources;
};

const platform::ProductDefinition kOffer{"pq_special_offer", platform::ProductType::NonConsumable};
const platform::ProductDefinition k100Gems{"pq_100_gems", platform::ProductType::Consumable};

TEST_F(DesktopStoreTest, GoodSettingsSellTheirProductsAtTheirPrices) {
  WriteSettings(kSettings);
  const auto store = Started({kOffer,
                              k100Gems,
                              {"pq_550_gems", platform::ProductType::Consumable},
                              {"pq_2500_gems", platform::ProductType::Consumable}});
  ASSERT_EQ(listener.heard, std::vector<std::string>{"ready"});

  const platform::ProductCollection& products = listener.controller->products();
  ASSERT_NE(products.WithID("pq_100_gems"), nullptr);
  EXPECT_EQ(products.WithID("pq_100_gems")->localizedPriceString, "$0.99");
  EXPECT_EQ(products.WithID("pq_100_gems")->localizedTitle, "100 Gems");
  EXPECT_EQ(products.WithID("pq_100_gems")->storeSpecificId, "pq_100_gems");
  EXPECT_TRUE(products.WithID("pq_100_gems")->availableToPurchase);
  EXPECT_FALSE(products.WithID("pq_550_gems")->availableToPurchase);
  EXPECT_FALSE(products.WithID("pq_special_offer")->hasReceipt);
  EXPECT_EQ(products.WithID("pq_2500_gems"), nullptr) << "not in the settings: not on sale";
  EXPECT_TRUE(log.Contains("store: pq_2500_gems is not on sale"));
}

struct SettingsCase {
  // Becomes part of the test's name, so it must be unique and free of spaces and punctuation.
  const char* name;
  std::string text;  ///< empty: no settings file at all
  const char* reason;
  // A fragment to find in the log, not the whole line.
  const char* logged;
};

// DesktopStoreTest is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DesktopStoreSettingsTest : public DesktopStoreTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(DesktopStoreSettingsTest, SettingsThatCannotBeUsedAreLoggedAndTheStartFails) {
  const SettingsCase& settings = GetParam();
  if (!settings.text.empty()) WriteSettings(settings.text);
  const auto store = Started({k100Gems});
  EXPECT_EQ(listener.heard, std::vector<std::string>{std::string("failed ") + settings.reason});
  EXPECT_FALSE(store->IsInitialized());
  EXPECT_TRUE(log.Contains(settings.logged)) << "the log says why";
}

// Each case asks for pq_100_gems as a consumable. An absent file gives StoreUnavailable, and one
// malformed or repeated entry spoils the whole file as BadConfiguration. Sound settings that leave
// nothing to sell give NoProductsAvailable: WrongType lists the right identifier, but as
// non_consumable, so it does not match.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopStoreSettingsTest,
    ::testing::Values(
        SettingsCase{"Missing", "", "StoreUnavailable", "store: no settings (store.json)"},
        SettingsCase{"NotJson", "{ products: ", "BadConfiguration", "cannot be used: not a JSON object"},
        SettingsCase{"NoList", R"({"products": 3})", "BadConfiguration", "no \"products\" list"},
        SettingsCase{"UnknownType",
                     R"({"products": [{"id": "pq_100_gems", "type": "gift", "title": "t", "price": "$1"}]})",
                     "BadConfiguration", "\"type\" is neither"},
        SettingsCase{"NoPrice", R"({"products": [{"id": "pq_100_gems", "type": "consumable", "title": "t"}]})",
                     "BadConfiguration", "a \"title\" and a \"price\" are needed"},
        SettingsCase{"Twice", R"({"products": [
            {"id": "pq_100_gems", "type": "consumable", "title": "t", "price": "$1"},
            {"id": "pq_100_gems", "type": "consumable", "title": "t", "price": "$2"}]})",
                     "BadConfiguration", "listed twice"},
        SettingsCase{"NothingAskedFor",
                     R"({"products": [{"id": "pq_other", "type": "consumable", "title": "t", "price": "$1"}]})",
                     "NoProductsAvailable", "store: pq_100_gems is not on sale"},
        SettingsCase{"WrongType",
                     R"({"products": [{"id": "pq_100_gems", "type": "non_consumable", "title": "t", "price": "$1"}]})",
                     "NoProductsAvailable", "set up as another type of product"}),
    [](const ::testing::TestParamInfo<SettingsCase>& settingsCase) { return std::string(settingsCase.param.name); });

TEST_F(DesktopStoreTest, ThePlayerConfirmsOrCancelsAndANonConsumableIsSoldOnce) {
  WriteSettings(kSettings);
  const auto started = Started({kOffer, k100Gems});
  platform::DesktopStore& store = *started;

  store.InitiatePurchase("pq_100_gems");
  ASSERT_TRUE(store.prompt().question().has_value()) << "the player is asked first";
  EXPECT_EQ(store.prompt().question()->title, "100 Gems");
  EXPECT_EQ(store.prompt().question()->price, "$0.99");
  store.prompt().Answer(false);
  queue.RunPending();
  store.InitiatePurchase("pq_100_gems");
  store.prompt().Answer(true);
  // Still the cancelled purchase from before: the confirmed one is waiting in the queue, and the
  // next RunPending delivers it.
  EXPECT_EQ(listener.heard.back(), "not bought pq_100_gems Cancelled") << "the answer comes a frame later";
  queue.RunPending();
  store.InitiatePurchase("pq_special_offer");
  store.prompt().Answer(true);
  queue.RunPending();
  // Ownership is checked before the prompt, so the AlreadyOwned answer needs no reply from the
  // player, but it still goes through the queue.
  store.InitiatePurchase("pq_special_offer");
  EXPECT_FALSE(store.prompt().question().has_value()) << "nobody is asked to pay for what they own";
  queue.RunPending();

  EXPECT_EQ(listener.heard,
            (std::vector<std::string>{"ready", "not bought pq_100_gems Cancelled", "bought pq_100_gems",
                                      "bought pq_special_offer", "not bought pq_special_offer AlreadyOwned"}));
  EXPECT_EQ(store.ledger().owned(), std::vector<std::string>{"pq_special_offer"}) << "consumables are not kept";
}

TEST_F(DesktopStoreTest, DeclinedPaymentsAreAnsweredAsDeclined) {
  WriteSettings(R"({"decline_payments": true, "products": [
    {"id": "pq_special_offer", "type": "non_consumable", "title": "Special Offer", "price": "$4.99"}]})");
  const auto store = Started({kOffer});
  store->InitiatePurchase("pq_special_offer");
  // The player agrees, yet decline_payments turns the payment down afterwards. That is reported as
  // Declined, not Cancelled, and nothing enters the ledger.
  store->prompt().Answer(true);
  queue.RunPending();
  EXPECT_EQ(listener.heard.back(), "not bought pq_special_offer Declined");
  EXPECT_TRUE(store->ledger().owned().empty());
}

TEST_F(DesktopStoreTest, TheLedgerSurvivesReopeningAndARestoreBringsItBack) {
  WriteSettings(kSettings);
  {
    const auto store = Started({kOffer}, ledgerFile);
    store->InitiatePurchase("pq_special_offer");
    store->prompt().Answer(true);
    queue.RunPending();
  }
  EXPECT_EQ(nlohmann::json::parse(ReadAll(ledgerFile))["owned"], nlohmann::json::array({"pq_special_offer"}));
  // Appending with += gives save-store.json.tmp beside the ledger, where / would name a child of
  // it.
  EXPECT_FALSE(fs::exists(fs::path(ledgerFile) += ".tmp"));

  Recorder later;
  // A separate recorder hears only the second store, so the first store's purchase cannot be
  // mistaken for the restored one. The receipt is there right after start-up, before any restore,
  // because it comes from the ledger file.
  const auto store = Started({kOffer}, ledgerFile, &later);
  EXPECT_TRUE(later.controller->products().WithID("pq_special_offer")->hasReceipt);
  bool restored = false;
  store->RestoreTransactions([&](bool success) { restored = success; });
  // The queue is run twice before the success callback and the repeated purchase are checked.
  queue.RunPending();
  queue.RunPending();
  EXPECT_TRUE(restored);
  EXPECT_EQ(later.heard, (std::vector<std::string>{"ready", "bought pq_special_offer"}));
}

TEST_F(DesktopStoreTest, ADamagedLedgerIsMovedAsideWithItsBytesAndTheStoreGoesOn) {
  // Cut off inside a string, as a half-written file would be, so it cannot be parsed.
  const std::string damaged = "{\"owned\": [\"pq_special";
  WriteAll(ledgerFile, damaged);
  platform::StoreLedger ledger(ledgerFile, &log);
  EXPECT_TRUE(ledger.owned().empty());
  EXPECT_TRUE(log.Contains("is damaged; it was moved to"));
  EXPECT_EQ(ReadAll(fs::path(ledgerFile) += ".damaged"), damaged);

  // With the damaged file moved away, this starts a new ledger holding just the one purchase.
  ledger.Record("pq_special_offer");
  EXPECT_EQ(nlohmann::json::parse(ReadAll(ledgerFile))["owned"].size(), 1u);
}

TEST_F(DesktopStoreTest, ALedgerEntryThatIsNoIdentifierIsSkippedAndTheRestKept) {
  // Four entries become one: 7 is not a string, the empty string names no product, and the repeat
  // of pq_special_offer is kept once.
  WriteAll(ledgerFile, R"({"owned": ["pq_special_offer", 7, "", "pq_special_offer"]})");
  platform::StoreLedger ledger(ledgerFile, &log);
  EXPECT_EQ(ledger.owned(), std::vector<std::string>{"pq_special_offer"});
  EXPECT_TRUE(log.Contains("Warning: purchase ledger: an entry that is not a product identifier was skipped"));
}

TEST_F(DesktopStoreTest, ALedgerThatCannotBeReadIsLeftAloneAndPurchasesAreKeptInMemory) {
  // The child folder shows afterwards that the ledger neither replaced nor emptied what stood at
  // its path.
  fs::create_directories(ledgerFile / "kept");  // a folder in the file's place
  platform::StoreLedger ledger(ledgerFile, &log);
  ledger.Record("pq_special_offer");
  EXPECT_TRUE(log.Contains("cannot be read; it is left as it is"));
  EXPECT_TRUE(fs::is_directory(ledgerFile / "kept"));
  EXPECT_TRUE(ledger.Owns("pq_special_offer"));
}

TEST_F(DesktopStoreTest, ALedgerThatCannotBeWrittenKeepsThePurchaseAndWritesItWhenItCan) {
  // A plain file where the folder should be: nothing can be created under it, even as root.
  const fs::path blockedFolder = folder / "not-a-folder";
  WriteAll(blockedFolder, "x");
  platform::StoreLedger ledger(blockedFolder / "save-store.json", &log);
  ledger.Record("pq_special_offer");
  EXPECT_TRUE(log.Contains("cannot be written; what was bought is kept until the game closes"));
  EXPECT_TRUE(ledger.Owns("pq_special_offer"));

  fs::remove(blockedFolder);
  fs::create_directories(blockedFolder);
  // Recording another product writes the full list, not just the new entry, so the purchase that
  // failed to reach the disk goes out with it, in the order bought.
  ledger.Record("pq_other_offer");
  EXPECT_EQ(nlohmann::json::parse(ReadAll(blockedFolder / "save-store.json"))["owned"],
            nlohmann::json::array({"pq_special_offer", "pq_other_offer"}))
      << "nothing bought meanwhile is lost";
}

}  // namespace
