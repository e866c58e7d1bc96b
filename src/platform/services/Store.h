#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class MainThreadQueue;

/// A consumable can be bought again and again (a gem pack); a non-consumable once (the special
/// offer), after which the store remembers that the player owns it.
enum class ProductType { Consumable, NonConsumable };

/// A product the game asks the store for.
struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
};

/// What the store knows of one product once it is ready.
struct Product {
  std::string id;
  /// The store's own name for it; this store names every product by its game identifier.
  std::string storeSpecificId;
  ProductType type = ProductType::Consumable;
  bool availableToPurchase = false;
  /// The price as the store shows it in the player's currency ("$0.99").
  std::string localizedPriceString;
  std::string localizedTitle;
  /// For a non-consumable: the player owns it.
  bool hasReceipt = false;
};

/// The products of a ready store, in the order they were asked for.
class ProductCollection {
 public:
  ProductCollection() = default;
  explicit ProductCollection(std::vector<Product> products) : products_(std::move(products)) {}
  /// The product with this identifier, or null.
  const Product* WithID(std::string_view id) const;
  Product* WithID(std::string_view id);
  const std::vector<Product>& all() const { return products_; }

 private:
  std::vector<Product> products_;
};

enum class InitializationFailureReason {
  /// There is no store to reach (no network, no configuration).
  StoreUnavailable,
  /// The store answered but sells none of the products asked for.
  NoProductsAvailable,
  /// The store's configuration could not be read.
  BadConfiguration,
};

enum class PurchaseFailureReason {
  Cancelled,
  Declined,
  Unavailable,
  /// Another purchase is still being answered.
  Pending,
  AlreadyOwned,
  StoreUnavailable,
};

std::string_view NameOf(InitializationFailureReason reason);
std::string_view NameOf(PurchaseFailureReason reason);

/// What a completed purchase hands the game.
struct PurchaseEventArgs {
  const Product& purchasedProduct;
  /// Found by a restore: the player bought it before (on another install), not now.
  bool restored = false;
};

/// What the game does with a ready store: look its products up and buy them.
class StoreController {
 public:
  virtual const ProductCollection& products() const = 0;
  /// Starts buying the product; the listener hears how it ended, a frame later or more.
  virtual void InitiatePurchase(const std::string& productId) = 0;

 protected:
  ~StoreController() = default;
};

/// The extras of a store: restoring what the player bought elsewhere, which only Apple's stores
/// offer (a caller asks the runtime platform first).
class StoreExtensions {
 public:
  /// `done` hears whether the store could look; the products it finds then arrive as purchases.
  virtual void RestoreTransactions(std::function<void(bool success)> done) = 0;

 protected:
  ~StoreExtensions() = default;
};

/// Hears the store. Every call is made on the main thread, at the top of a frame.
class StoreListener {
 public:
  virtual void OnInitialized(StoreController& controller, StoreExtensions& extensions) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  /// A purchase completed (or was restored). Delivery completes it: the store keeps no open
  /// transaction afterwards, so the game grants and saves right here.
  virtual void ProcessPurchase(const PurchaseEventArgs& args) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;

 protected:
  ~StoreListener() = default;
};

/// An in-app purchase store. Every call is made on the main thread; a backend reports from
/// wherever it runs, and each report is posted to the main-thread queue and reaches the listener
/// at the top of a later frame. Each purchase is one transaction, answered once: a second answer
/// for it is dropped, so nothing is paid twice. An answer that comes while no listener is attached
/// (its scene was replaced) waits for the next listener, so a purchase the player paid for is
/// never lost.
class Store : public StoreController, public StoreExtensions {
 public:
  explicit Store(MainThreadQueue& mainThread);
  virtual ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  /// Starts the store with these products, reporting to `listener` (not owned; attached until
  /// `Release`). A store that is already ready keeps its products and only takes the new
  /// listener, which hears `OnInitialized` again a frame later. A start that failed may be tried
  /// again.
  void Initialize(std::vector<ProductDefinition> products, StoreListener& listener);
  bool IsInitialized() const { return state_ == State::Ready; }

  const ProductCollection& products() const override { return products_; }
  void InitiatePurchase(const std::string& productId) override;
  void RestoreTransactions(std::function<void(bool success)> done) override;

  /// The listener is going away: nothing more reaches it. Open purchases go on and are answered
  /// to the next listener.
  void Release();

  /// Called every frame on the main thread with the game time; a backend without threads answers
  /// from here.
  virtual void Pump(double /*gameTime*/) {}

 protected:
  // Reports of the backend, safe from any thread.
  void PostReady(std::vector<Product> products);
  void PostInitializeFailed(InitializationFailureReason reason);
  void PostPurchased(std::uint64_t transaction);
  void PostPurchaseFailed(std::uint64_t transaction, PurchaseFailureReason reason);
  /// Whether the backend could look, and the identifiers of the non-consumables it found.
  void PostRestored(bool success, std::vector<std::string> productIds);

  // The backend's side; each is called on the main thread and answers through the reports.
  virtual void BeginInitialize(const std::vector<ProductDefinition>& products) = 0;
  /// Only for a known product that is available, and never while another purchase is open.
  virtual void BeginPurchase(std::uint64_t transaction, const Product& product) = 0;
  virtual void BeginRestore() = 0;

 private:
  enum class State { NotStarted, Starting, Ready, Failed };
  struct Shared;
  struct Transaction {
    std::string productId;
    bool withBackend = false;  ///< false: refused before the backend heard of it
  };
  /// Runs `work` on the main thread next frame, unless the store is gone by then.
  void Post(std::function<void(Store&)> work);
  void Refuse(const std::string& productId, PurchaseFailureReason reason);
  void Purchased(std::uint64_t transaction);
  void Failed(std::uint64_t transaction, PurchaseFailureReason reason);
  void Restored(bool success, const std::vector<std::string>& productIds);
  /// Hands the listener what waited for it, in order.
  void Flush();

  MainThreadQueue& mainThread_;
  std::shared_ptr<Shared> shared_;

  // Main-thread state.
  State state_ = State::NotStarted;
  StoreListener* listener_ = nullptr;
  ProductCollection products_;
  std::uint64_t nextTransaction_ = 1;
  std::map<std::uint64_t, Transaction> open_;
  std::function<void(bool)> restoreDone_;
  /// Reports for a listener that is not there (or not ready) yet.
  std::vector<std::function<void(StoreListener&)>> waiting_;
};

}  // namespace platform
