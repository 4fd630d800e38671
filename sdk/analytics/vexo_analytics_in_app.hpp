#pragma once
// Purchase-transaction events (category IAP) and the records that describe what a transaction moved.
//
// Unlike the other senders these run directly in the caller's call: a failure of LogEvent (a
// subscriber's, a duplicate stamp) reaches the caller. The purchase kind and store of the event stay
// Undefined.
//
// The records are plain values; a Product or a Reward travels in an event by shared_ptr, so a
// subscriber sees the caller's own object.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/analytics/vexo_game_event.hpp"

namespace vexo {

// A call the SDK declares but does not do.
class NotImplementedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class VexoAnalyticsInApp {
 public:
  static constexpr const char* Unknown = "unknown";

  struct RealCurrency {
    int32_t realCurrencyAmount = 0;
    std::string realCurrencyType;

    RealCurrency(std::string type, int32_t amount);
  };

  struct VirtualCurrency {
    int32_t virtualCurrencyAmount = 0;
    std::string virtualCurrencyName;
    std::string virtualCurrencyType;

    VirtualCurrency(std::string name, std::string type, int32_t amount);
  };

  struct VexoAnalyticsItem {
    int32_t itemAmount = 0;
    std::string itemName;
    std::string itemType;

    VexoAnalyticsItem(std::string name, int32_t amount);  // itemType ""
    VexoAnalyticsItem(std::string name, std::string type, int32_t amount);
  };

  struct Product {
    std::vector<VexoAnalyticsItem> items;
    std::optional<RealCurrency> realCurrency;  // nullopt: not set
    std::vector<VirtualCurrency> virtualCurrencies;

    Product() = default;
    Product(std::string name, int32_t amount);  // one item (name, "", amount)
    Product(std::string name, std::string type, int32_t amount);  // one item
    explicit Product(std::vector<VexoAnalyticsItem> items);
    explicit Product(RealCurrency currency);
    explicit Product(std::vector<VirtualCurrency> currencies);
  };

  // Each constructor that builds products builds exactly one, kept as a one-element rewardProducts.
  struct Reward {
    std::string rewardName;  // "" when nothing named it
    std::vector<Product> rewardProducts;

    Reward(std::string name, int32_t amount);  // one product of one item (name, "", amount)
    explicit Reward(RealCurrency currency);    // named after the currency's type
    Reward(std::string name, RealCurrency currency);
    Reward(std::string name, std::vector<VirtualCurrency> currencies);
    // Empty: nothing is set; otherwise named after the first currency's name.
    explicit Reward(std::vector<VirtualCurrency> currencies);
    // Empty: nothing is set; otherwise named after the first item's name, the items kept as one product.
    explicit Reward(std::vector<VexoAnalyticsItem> items);
  };

  // The parameters of one transaction. Texts not given are "", products not given are null. Copies
  // share the map; LogEvent stamps it, so a transaction can be sent once.
  class Transaction {
   public:
    using ProductPtr = std::shared_ptr<Product>;

    Transaction(std::string transactionId, std::string transactionName);
    Transaction(std::string transactionId, std::string transactionName, ProductPtr productsReceived);
    Transaction(std::string transactionId, std::string transactionName, ProductPtr productsReceived,
                ProductPtr productsSpent);
    Transaction(std::string transactionId, std::string transactionName, std::string purchaseLocation,
                ProductPtr productsReceived, ProductPtr productsSpent);
    Transaction(std::string transactionId, std::string transactionName, std::string transactionReceipt,
                std::string transactionReceiptSignature, std::string transactionServer,
                std::string transactionType, std::string transactorId, std::string purchaseLocation,
                ProductPtr productsReceived, ProductPtr productsSpent);

    // A new map of exactly nine keys, in order: "transactionID", "transactionName",
    // "transactionReceipt", "transactionReceiptSignature", "transactionServer", "transactionType",
    // "transactorID", "productsReceived", "productsSpent" (null allowed). The purchase location is
    // accepted and not kept.
    static std::shared_ptr<VexoEventParams> BuildParameters(
        std::string transactionId, std::string transactionName, std::string transactionReceipt,
        std::string transactionReceiptSignature, std::string transactionServer, std::string transactionType,
        std::string transactorId, std::string purchaseLocation, ProductPtr productsReceived,
        ProductPtr productsSpent);

    const std::shared_ptr<VexoEventParams>& GetTransactionParams() const { return transactionParams; }

    std::shared_ptr<VexoEventParams> transactionParams;
  };

  // Sends a Transaction("unknown", "unknown", purchaseLocation, received, spent): received is one item
  // (itemId, itemType, amount); spent is a RealCurrency (currencyType, currencyAmount) product when
  // currencyAmount is given, else null.
  static void InAppPurchase(int32_t amount, std::string itemType, std::string itemId, std::string purchaseLocation,
                            std::string currencyType, std::optional<int32_t> currencyAmount = std::nullopt);
  // Sends the transaction's own map. Sending the same transaction (or a copy) again throws
  // DuplicateKeyError and sends nothing.
  static void InAppPurchase(const Transaction& transaction);
  // Always throws NotImplementedError("IAP Receipt events not implemented!"); sends nothing.
  [[noreturn]] static void InAppPurchaseWithReciept(int32_t amount, std::string itemType, std::string itemId,
                                                    std::string purchaseLocation, std::string currencyType);
};

}  // namespace vexo
