#include "platform/services/Store.h"

#include <algorithm>
#include <utility>

#include "platform/MainThreadQueue.h"

namespace platform {

const Product* ProductCollection::WithID(std::string_view id) const {
  const auto found = std::find_if(products_.begin(), products_.end(), [id](const Product& p) { return p.id == id; });
  return found != products_.end() ? &*found : nullptr;
}

Product* ProductCollection::WithID(std::string_view id) {
  return const_cast<Product*>(static_cast<const ProductCollection*>(this)->WithID(id));
}

std::string_view NameOf(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::StoreUnavailable:
      return "StoreUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
      return "NoProductsAvailable";
    case InitializationFailureReason::BadConfiguration:
      return "BadConfiguration";
  }
  return "Unknown";
}

std::string_view NameOf(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::Cancelled:
      return "Cancelled";
    case PurchaseFailureReason::Declined:
      return "Declined";
    case PurchaseFailureReason::Unavailable:
      return "Unavailable";
    case PurchaseFailureReason::Pending:
      return "Pending";
    case PurchaseFailureReason::AlreadyOwned:
      return "AlreadyOwned";
    case PurchaseFailureReason::StoreUnavailable:
      return "StoreUnavailable";
  }
  return "Unknown";
}

struct Store::Shared {
  /// Cleared when the store goes; only the main thread reads or writes it.
  Store* owner = nullptr;
};

Store::Store(MainThreadQueue& mainThread) : mainThread_(mainThread), shared_(std::make_shared<Shared>()) {
  shared_->owner = this;
}

Store::~Store() { shared_->owner = nullptr; }

// ---------------------------------------------------------------------------------------------
// The game's side

void Store::Initialize(std::vector<ProductDefinition> products, StoreListener& listener) {
  listener_ = &listener;
  switch (state_) {
    case State::Ready:
      // Told again, a frame later like any answer, so the new listener fills in its prices.
      Post([](Store& store) {
        if (store.listener_ == nullptr) return;
        store.listener_->OnInitialized(store, store);
        store.Flush();
      });
      return;
    case State::Starting:
      return;  // the answer on its way goes to the new listener
    case State::NotStarted:
    case State::Failed:
      state_ = State::Starting;
      BeginInitialize(products);
      return;
  }
}

void Store::InitiatePurchase(const std::string& productId) {
  if (!IsInitialized()) return Refuse(productId, PurchaseFailureReason::StoreUnavailable);
  const Product* product = products_.WithID(productId);
  if (product == nullptr || !product->availableToPurchase) return Refuse(productId, PurchaseFailureReason::Unavailable);
  const bool busy = std::any_of(open_.begin(), open_.end(), [](const auto& entry) { return entry.second.withBackend; });
  if (busy) return Refuse(productId, PurchaseFailureReason::Pending);

  const std::uint64_t transaction = nextTransaction_++;
  open_[transaction] = {productId, true};
  BeginPurchase(transaction, *product);
}

void Store::RestoreTransactions(std::function<void(bool success)> done) {
  if (!IsInitialized()) {
    Post([done = std::move(done)](Store&) {
      if (done) done(false);
    });
    return;
  }
  restoreDone_ = std::move(done);
  BeginRestore();
}

void Store::Release() {
  listener_ = nullptr;
  restoreDone_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The backend's reports

void Store::PostReady(std::vector<Product> products) {
  Post([products = std::move(products)](Store& store) mutable {
    // A start answered twice: the second listing is older than what the player bought since.
    if (store.state_ == State::Ready) return;
    store.state_ = State::Ready;
    store.products_ = ProductCollection(std::move(products));
    if (store.listener_ == nullptr) return;  // the next listener hears it when it attaches
    store.listener_->OnInitialized(store, store);
    store.Flush();
  });
}

void Store::PostInitializeFailed(InitializationFailureReason reason) {
  Post([reason](Store& store) {
    store.state_ = State::Failed;
    if (store.listener_ != nullptr) store.listener_->OnInitializeFailed(reason);
  });
}

void Store::PostPurchased(std::uint64_t transaction) {
  Post([transaction](Store& store) { store.Purchased(transaction); });
}

void Store::PostPurchaseFailed(std::uint64_t transaction, PurchaseFailureReason reason) {
  Post([transaction, reason](Store& store) { store.Failed(transaction, reason); });
}

void Store::PostRestored(bool success, std::vector<std::string> productIds) {
  Post([success, productIds = std::move(productIds)](Store& store) { store.Restored(success, productIds); });
}

void Store::Post(std::function<void(Store&)> work) {
  std::weak_ptr<Shared> shared = shared_;
  mainThread_.Post([shared, work = std::move(work)] {
    const std::shared_ptr<Shared> alive = shared.lock();
    if (alive != nullptr && alive->owner != nullptr) work(*alive->owner);
  });
}

// ---------------------------------------------------------------------------------------------
// Delivery, on the main thread

void Store::Refuse(const std::string& productId, PurchaseFailureReason reason) {
  // A transaction of its own, so the refusal is answered a frame later like any other answer.
  const std::uint64_t transaction = nextTransaction_++;
  open_[transaction] = {productId, false};
  PostPurchaseFailed(transaction, reason);
}

void Store::Purchased(std::uint64_t transaction) {
  const auto found = open_.find(transaction);
  if (found == open_.end()) return;  // answered already: paid once
  const std::string productId = found->second.productId;
  open_.erase(found);
  Product* product = products_.WithID(productId);
  if (product == nullptr) return;
  if (product->type == ProductType::NonConsumable) product->hasReceipt = true;
  waiting_.push_back([bought = *product](StoreListener& listener) { listener.ProcessPurchase({bought}); });
  Flush();
}

void Store::Failed(std::uint64_t transaction, PurchaseFailureReason reason) {
  const auto found = open_.find(transaction);
  if (found == open_.end()) return;
  const std::string productId = found->second.productId;
  open_.erase(found);
  const Product* known = products_.WithID(productId);
  Product product;
  if (known != nullptr) {
    product = *known;
  } else {
    product.id = productId;
    product.storeSpecificId = productId;
  }
  waiting_.push_back([product, reason](StoreListener& listener) { listener.OnPurchaseFailed(product, reason); });
  Flush();
}

void Store::Restored(bool success, const std::vector<std::string>& productIds) {
  // The answer first; what it found follows a frame later, as a store reports it.
  std::function<void(bool)> done = std::move(restoreDone_);
  restoreDone_ = nullptr;
  if (done) done(success);
  Post([productIds](Store& store) {
    for (const std::string& id : productIds) {
      Product* product = store.products_.WithID(id);
      // Only what the player owns can be found again; a pack of gems was used up when bought.
      if (product == nullptr || product->type != ProductType::NonConsumable) continue;
      product->hasReceipt = true;
      store.waiting_.push_back([restored = *product](StoreListener& listener) {
        listener.ProcessPurchase({restored, true});
      });
    }
    store.Flush();
  });
}

void Store::Flush() {
  // A listener may release itself (its scene going) or start another purchase while it hears one
  // report: each report is taken off the list before it runs.
  while (listener_ != nullptr && !waiting_.empty()) {
    std::function<void(StoreListener&)> report = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    report(*listener_);
  }
}

}  // namespace platform
