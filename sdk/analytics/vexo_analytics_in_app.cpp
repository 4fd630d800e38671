/*
 * Builds the purchase records and sends purchase transactions. The shorter Transaction
 * constructors all delegate to the ten-argument one, which lets BuildParameters make the map, so
 * the set of keys is decided in one place. The InAppPurchase overload with separate arguments
 * wraps them in products and a transaction, then calls the overload that takes a transaction,
 * which hands its map to LogEvent. Nothing here catches a failure, so it reaches the caller.
 */
#include "sdk/analytics/vexo_analytics_in_app.hpp"

#include <utility>

#include "sdk/analytics/vexo_event_senders_internal.hpp"

namespace vexo {

using InApp = VexoAnalyticsInApp;

// ---- [SECTION] records ------------------------------------------------------------------------

InApp::RealCurrency::RealCurrency(std::string type, int32_t amount)
    : realCurrencyAmount(amount), realCurrencyType(std::move(type)) {}

InApp::VirtualCurrency::VirtualCurrency(std::string name, std::string type, int32_t amount)
    : virtualCurrencyAmount(amount), virtualCurrencyName(std::move(name)), virtualCurrencyType(std::move(type)) {}

InApp::VexoAnalyticsItem::VexoAnalyticsItem(std::string name, int32_t amount)
    : itemAmount(amount), itemName(std::move(name)) {}

InApp::VexoAnalyticsItem::VexoAnalyticsItem(std::string name, std::string type, int32_t amount)
    : itemAmount(amount), itemName(std::move(name)), itemType(std::move(type)) {}

// Each Product constructor with arguments fills one of the three groups (items, real currency,
// virtual currencies) and leaves the other two unset. A product that mixes them has to be
// completed through its public fields.
InApp::Product::Product(std::string name, int32_t amount) { items.emplace_back(std::move(name), amount); }

InApp::Product::Product(std::string name, std::string type, int32_t amount) {
  items.emplace_back(std::move(name), std::move(type), amount);
}

InApp::Product::Product(std::vector<VexoAnalyticsItem> productItems) : items(std::move(productItems)) {}

InApp::Product::Product(RealCurrency currency) : realCurrency(std::move(currency)) {}

InApp::Product::Product(std::vector<VirtualCurrency> currencies) : virtualCurrencies(std::move(currencies)) {}

// The name is copied into rewardName before the body moves it into the product; moving it in the
// initializer would leave the item without its name. Reward("coins", 5) is named "coins" and holds
// one product with the item ("coins", "", 5).
InApp::Reward::Reward(std::string name, int32_t amount) : rewardName(name) {
  rewardProducts.emplace_back(std::move(name), amount);
}

// The currency's type is copied here, before the body moves the currency away.
InApp::Reward::Reward(RealCurrency currency) : rewardName(currency.realCurrencyType) {
  rewardProducts.emplace_back(std::move(currency));
}

InApp::Reward::Reward(std::string name, RealCurrency currency) : rewardName(std::move(name)) {
  rewardProducts.emplace_back(std::move(currency));
}

// Unlike the overload without a name, this one doesn't test for an empty list: it then still adds
// one product, whose list of virtual currencies is empty.
InApp::Reward::Reward(std::string name, std::vector<VirtualCurrency> currencies) : rewardName(std::move(name)) {
  rewardProducts.emplace_back(std::move(currencies));
}

InApp::Reward::Reward(std::vector<VirtualCurrency> currencies) {
  // front() on an empty vector is undefined behaviour, so the empty case has to leave first. The
  // reward then has an empty name and no products.
  if (currencies.empty()) return;
  rewardName = currencies.front().virtualCurrencyName;
  rewardProducts.emplace_back(std::move(currencies));
}

InApp::Reward::Reward(std::vector<VexoAnalyticsItem> items) {
  if (items.empty()) return;
  // The name must be read before the next line moves the vector, because front() needs the items
  // still in place. Items "hammer" and "bomb" give a reward named "hammer" with one product
  // holding both.
  rewardName = items.front().itemName;
  rewardProducts.emplace_back(std::move(items));
}

// ---- [SECTION] transactions -------------------------------------------------------------------

InApp::Transaction::Transaction(std::string transactionId, std::string transactionName)
    : Transaction(std::move(transactionId), std::move(transactionName), "", "", "", "", "", "", nullptr, nullptr) {}

InApp::Transaction::Transaction(std::string transactionId, std::string transactionName, ProductPtr productsReceived)
    : Transaction(std::move(transactionId), std::move(transactionName), "", "", "", "", "", "",
                  std::move(productsReceived), nullptr) {}

InApp::Transaction::Transaction(std::string transactionId, std::string transactionName, ProductPtr productsReceived,
                                ProductPtr productsSpent)
    : Transaction(std::move(transactionId), std::move(transactionName), "", "", "", "", "", "",
                  std::move(productsReceived), std::move(productsSpent)) {}

// With five arguments the third text is the purchase location, not the receipt, which is third in
// the ten-argument form. It is passed on as the eighth argument.
InApp::Transaction::Transaction(std::string transactionId, std::string transactionName, std::string purchaseLocation,
                                ProductPtr productsReceived, ProductPtr productsSpent)
    : Transaction(std::move(transactionId), std::move(transactionName), "", "", "", "", "",
                  std::move(purchaseLocation), std::move(productsReceived), std::move(productsSpent)) {}

// The first eight arguments are all strings, so a swapped pair compiles and ends up under the
// wrong keys. Keep this order the same as in BuildParameters.
InApp::Transaction::Transaction(std::string transactionId, std::string transactionName,
                                std::string transactionReceipt, std::string transactionReceiptSignature,
                                std::string transactionServer, std::string transactionType,
                                std::string transactorId, std::string purchaseLocation, ProductPtr productsReceived,
                                ProductPtr productsSpent)
    : transactionParams(BuildParameters(std::move(transactionId), std::move(transactionName),
                                        std::move(transactionReceipt), std::move(transactionReceiptSignature),
                                        std::move(transactionServer), std::move(transactionType),
                                        std::move(transactorId), std::move(purchaseLocation),
                                        std::move(productsReceived), std::move(productsSpent))) {}

// Each call makes a fresh map, so two transactions built from equal arguments don't share one and
// can both be sent.
std::shared_ptr<VexoEventParams> InApp::Transaction::BuildParameters(
    std::string transactionId, std::string transactionName, std::string transactionReceipt,
    std::string transactionReceiptSignature, std::string transactionServer, std::string transactionType,
    std::string transactorId, std::string /*purchaseLocation*/, ProductPtr productsReceived,
    ProductPtr productsSpent) {
  auto params = std::make_shared<VexoEventParams>();
  params->Add(EventParam::TransactionID, std::move(transactionId));
  params->Add(EventParam::TransactionName, std::move(transactionName));
  params->Add(EventParam::TransactionReceipt, std::move(transactionReceipt));
  params->Add(EventParam::TransactionReceiptSignature, std::move(transactionReceiptSignature));
  params->Add(EventParam::TransactionServer, std::move(transactionServer));
  params->Add(EventParam::TransactionType, std::move(transactionType));
  params->Add(EventParam::TransactorID, std::move(transactorId));
  // Both product keys are added even when the pointer is null, so a subscriber has to check the
  // value and not just the key. Level events differ: they leave out a reward that is null.
  params->Add(EventParam::ProductsReceived, MakeObjectParam(std::move(productsReceived)));
  params->Add(EventParam::ProductsSpent, MakeObjectParam(std::move(productsSpent)));
  return params;
}

// ---- [SECTION] senders ------------------------------------------------------------------------

void InApp::InAppPurchase(int32_t amount, std::string itemType, std::string itemId, std::string purchaseLocation,
                          std::string currencyType, std::optional<int32_t> currencyAmount) {
  // The item id becomes the item's name and comes before the type, the reverse of this method's
  // own parameter order. Amount 3, itemType "booster" and itemId "hammer" give the item ("hammer",
  // "booster", 3).
  auto received = std::make_shared<Product>(std::move(itemId), std::move(itemType), amount);
  std::shared_ptr<Product> spent;
  // The test is whether an amount was given, not its value: 0 still makes a spent product with
  // amount 0. Without an amount, spent stays null and currencyType is not used.
  if (currencyAmount) spent = std::make_shared<Product>(RealCurrency(std::move(currencyType), *currencyAmount));
  // The transaction is local and has its own new map, so repeating the same purchase call doesn't
  // run into the stamps of an earlier one.
  const Transaction transaction(Unknown, Unknown, std::move(purchaseLocation), std::move(received), std::move(spent));
  InAppPurchase(transaction);
}

void InApp::InAppPurchase(const Transaction& transaction) {
  // A moved-from transaction has no map; LogEvent would make an empty one and send a purchase
  // without any transaction key.
  if (!transaction.GetTransactionParams())
    throw std::logic_error("VexoAnalyticsInApp: the transaction has no parameters (it was moved from)");
  // The event gets the transaction's map by shared pointer, so the stamps LogEvent adds stay in
  // the caller's transaction and in its copies.
  VexoAnalytics::LogEvent(detail::MakeEvent(VexoAnalyticsEventType::IAP, transaction.GetTransactionParams()));
}

// The error derives from std::logic_error, so a handler for that type catches this as well as the
// moved-from failure above.
void InApp::InAppPurchaseWithReciept(int32_t /*amount*/, std::string /*itemType*/, std::string /*itemId*/,
                                     std::string /*purchaseLocation*/, std::string /*currencyType*/) {
  throw NotImplementedError("IAP Receipt events not implemented!");
}

}  // namespace vexo
