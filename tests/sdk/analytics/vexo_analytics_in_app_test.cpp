// Purchase-transaction events and their records.
#include "sdk/analytics/vexo_analytics_in_app.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "tests/sdk/analytics/sender_expectations.hpp"

namespace vexo {
namespace {

using testing::AnalyticsFixture;
using testing::AnalyticsRecorder;
using testing::Kinds;
using testing::SenderEntries;
using testing::Show;
using InApp = VexoAnalyticsInApp;
using Product = InApp::Product;
using Reward = InApp::Reward;
using Transaction = InApp::Transaction;

// The recorder is a fixture member, so googletest builds a new one for each test and it is ready
// before the body logs its first event. The base fixture is constructed before it and destroyed
// after it.
class InAppTest : public AnalyticsFixture {
 protected:
  AnalyticsRecorder recorder;
};

// Show prints an object parameter as its type name without the contents. Two different products
// therefore look the same in the text, and a test that cares about the contents has to read the
// product itself.
constexpr const char* kProduct = "object vexo::VexoAnalyticsInApp::Product";

// The plain overload builds a transaction from loose values: amount 3, type "booster", name
// "rocket", place "shop", currency "USD" and price 199. The caller gives no id or name, so both
// read "unknown", while the other text keys are present but empty.
TEST_F(InAppTest, PurchaseSendsAnUnknownTransactionOfTheItemAndItsPrice) {
  InApp::InAppPurchase(3, "booster", "rocket", "shop", "USD", 199);
  ASSERT_EQ(recorder.Events().size(), 1u);
  const auto& got = recorder.Events()[0];
  // Seven kind fields are printed in a row; the first is the event type and the six zeros are
  // kinds left unset.
  EXPECT_EQ(Kinds(got.event), "4/0/0/0/0/0/0") << "the purchase kind and store stay Undefined";
  EXPECT_EQ(Show(SenderEntries(got)),
            std::string(R"(transactionID="unknown", transactionName="unknown", transactionReceipt="", )"
                        R"(transactionReceiptSignature="", transactionServer="", transactionType="", transactorID="", )") +
                "productsReceived=" + kProduct + ", productsSpent=" + kProduct);

  // The typed read gives back the shared product behind the parameter, which is where swapped name
  // and type arguments would show up.
  const auto received = got.event.TryGetParam<std::shared_ptr<Product>>(EventParam::ProductsReceived);
  ASSERT_NE(received, nullptr);
  ASSERT_EQ(received->items.size(), 1u);
  EXPECT_EQ(received->items[0].itemName, "rocket");
  EXPECT_EQ(received->items[0].itemType, "booster");
  EXPECT_EQ(received->items[0].itemAmount, 3);
  const auto spent = got.event.TryGetParam<std::shared_ptr<Product>>(EventParam::ProductsSpent);
  ASSERT_NE(spent, nullptr);
  // ASSERT rather than EXPECT, because the next lines dereference the optional and must not run
  // when it is empty.
  ASSERT_TRUE(spent->realCurrency.has_value());
  EXPECT_EQ(spent->realCurrency->realCurrencyType, "USD");
  EXPECT_EQ(spent->realCurrency->realCurrencyAmount, 199);
  // The two sides of the purchase stay apart: what was received is an item with no part in the
  // spent product, which holds just the price.
  EXPECT_TRUE(spent->items.empty());
}

// Leaving out the price does not leave out the key. Param returns a pointer to the entry, so the
// first check proves that the key exists and the second that its value is null; a consumer has to
// handle null here.
TEST_F(InAppTest, PurchaseWithoutACurrencyAmountSpendsNull) {
  InApp::InAppPurchase(1, "skin", "hat", "shop", "USD");
  ASSERT_EQ(recorder.Events().size(), 1u);
  const auto* spent = recorder.Events()[0].Param(EventParam::ProductsSpent);
  ASSERT_NE(spent, nullptr);
  EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(*spent));
}

// Whichever constructor is used, the map has the same nine keys in the same order, so a receiver
// can count on their presence. Texts that were not given become "", and products that were not
// given become null.
TEST_F(InAppTest, TransactionConstructorsFillNineKeysWithEmptyTextsAndNullProducts) {
  auto in = std::make_shared<Product>("gem", 5);
  // A product can be built from an item or from a real currency; these two are shared by several
  // cases below, which is possible because transactions hold products by shared pointer.
  auto out = std::make_shared<Product>(InApp::RealCurrency("EUR", 99));
  const std::pair<Transaction, const char*> cases[] = {
      {Transaction("t1", "n1"),
       R"(transactionID="t1", transactionName="n1", transactionReceipt="", transactionReceiptSignature="", transactionServer="", transactionType="", transactorID="", productsReceived=null, productsSpent=null)"},
      {Transaction("t2", "n2", in),
       R"(transactionID="t2", transactionName="n2", transactionReceipt="", transactionReceiptSignature="", transactionServer="", transactionType="", transactorID="", productsReceived=object vexo::VexoAnalyticsInApp::Product, productsSpent=null)"},
      {Transaction("t3", "n3", nullptr, out),
       R"(transactionID="t3", transactionName="n3", transactionReceipt="", transactionReceiptSignature="", transactionServer="", transactionType="", transactorID="", productsReceived=null, productsSpent=object vexo::VexoAnalyticsInApp::Product)"},
      {Transaction("t4", "n4", "store screen", in, out),
       R"(transactionID="t4", transactionName="n4", transactionReceipt="", transactionReceiptSignature="", transactionServer="", transactionType="", transactorID="", productsReceived=object vexo::VexoAnalyticsInApp::Product, productsSpent=object vexo::VexoAnalyticsInApp::Product)"},
      {Transaction("t5", "n5", "rcpt", "sig", "srv", "buy", "player-1", "store screen", in, nullptr),
       R"(transactionID="t5", transactionName="n5", transactionReceipt="rcpt", transactionReceiptSignature="sig", transactionServer="srv", transactionType="buy", transactorID="player-1", productsReceived=object vexo::VexoAnalyticsInApp::Product, productsSpent=null)"},
  };
  // Comparing one printed string checks keys, values and insertion order together. The trace names
  // the failing case by its expected text.
  for (const auto& [transaction, expected] : cases) {
    SCOPED_TRACE(expected);
    const auto& params = *transaction.GetTransactionParams();
    EXPECT_EQ(Show(testing::Entries(params.begin(), params.end())), expected);
    EXPECT_FALSE(params.ContainsKey(EventParam::PurchaseLocation)) << "the purchase location is not kept";
  }
  // Index 3 is the "t4" case, built with both products. A fresh parameter wrapped around the same
  // pointer equals the stored one, so changing the product later would also be seen through the
  // transaction.
  EXPECT_EQ(*cases[3].first.GetTransactionParams()->Find(EventParam::ProductsReceived), ParamValue(MakeObjectParam(in)))
      << "the product travels by reference";
}

// A transaction owns one map for its lifetime and sending it hands over that very map, not a copy.
// Sending has a lasting effect on a const transaction too, so one object stands for one event.
TEST_F(InAppTest, ATransactionSendsItsOwnMapOnceOnly) {
  const Transaction transaction("t1", "starter pack");
  InApp::InAppPurchase(transaction);
  ASSERT_EQ(recorder.Events().size(), 1u);
  // Both sides are shared pointers, so this compares identity: the event and the transaction point
  // to one map.
  EXPECT_EQ(recorder.Events()[0].event.EventParams, transaction.GetTransactionParams());
  // Nine transaction keys plus the three stamps timeInApp, timestamp and sequenceId make 12.
  EXPECT_EQ(transaction.GetTransactionParams()->Count(), 12u) << "the stamps went into the transaction's map";

  // The stamps are added with a refusing Add, so the first stamp of the second attempt meets its
  // own key from the first send and throws before dispatch.
  EXPECT_THROW(InApp::InAppPurchase(transaction), DuplicateKeyError);
  const Transaction copy = transaction;
  EXPECT_THROW(InApp::InAppPurchase(copy), DuplicateKeyError) << "copies share the map";
  EXPECT_EQ(recorder.Events().size(), 1u);
  // One successful send and two refused ones leave the counter at 1, so a refused send uses up no
  // sequence number.
  EXPECT_EQ(VexoAnalytics::SequenceIndex(), 1);
}

// Moving takes the map out of the source, which then has nothing to send. The call throws instead
// of creating a new map, since an event with stamps but no transaction keys would look valid to a
// receiver.
TEST_F(InAppTest, AMovedFromTransactionIsRefusedRatherThanSentEmpty) {
  Transaction transaction("t1", "n1");
  const Transaction moved = std::move(transaction);
  EXPECT_THROW(InApp::InAppPurchase(transaction), std::logic_error);  // NOLINT(bugprone-use-after-move)
  EXPECT_TRUE(recorder.Events().empty());
}

// Both overloads let a subscriber's exception pass through unchanged, so the calling code has to
// expect errors thrown by any subscriber.
TEST_F(InAppTest, PurchaseFailuresReachTheCaller) {
  auto breaking = VexoEventDelegate::From([](VexoGameEvent) { throw std::runtime_error("provider broke"); });
  VexoAnalytics::OnLogEvent += breaking;
  EXPECT_THROW(InApp::InAppPurchase(1, "skin", "hat", "shop", "USD", 1), std::runtime_error);
  EXPECT_THROW(InApp::InAppPurchase(Transaction("t", "n")), std::runtime_error);
  // OnLogEvent is static and outlives this body, so the throwing handler is taken off before the
  // remaining checks.
  VexoAnalytics::OnLogEvent -= breaking;
  EXPECT_FALSE(LogCapture().Contains(engine::LogType::Exception, "provider broke")) << "nothing is logged for it";
  // Two events were stamped here, yet the counter is still 0, because it moves on after the
  // dispatch has finished without an exception.
  EXPECT_EQ(VexoAnalytics::SequenceIndex(), 0);
}

// This entry point throws before any event is built or sent. The try block is used instead of
// EXPECT_THROW so that the message can be compared as well.
TEST_F(InAppTest, ReceiptPurchasesAreNotImplemented) {
  try {
    InApp::InAppPurchaseWithReciept(1, "skin", "hat", "shop", "USD");
    // FAIL records the failure and returns from the test; it does not throw, so the catch below
    // cannot swallow it.
    FAIL() << "expected NotImplementedError";
  } catch (const NotImplementedError& e) {
    EXPECT_STREQ(e.what(), "IAP Receipt events not implemented!");
  }
  EXPECT_TRUE(recorder.Events().empty());
}

// Reward: name and products per constructor.
std::string Describe(const Reward& reward) {
  // Turns a reward into one line so that a table of expected strings can cover its nested lists.
  // An item prints as name/type/amount, so an item without a type shows two slashes in a row, as
  // in "gold//3".
  std::string out = "name=\"" + reward.rewardName + "\" products=" + std::to_string(reward.rewardProducts.size());
  for (const auto& p : reward.rewardProducts) {
    out += " [items=" + std::to_string(p.items.size());
    for (const auto& i : p.items) out += " " + i.itemName + "/" + i.itemType + "/" + std::to_string(i.itemAmount);
    // The "real=" part is printed just when the optional is set, so its absence in an expected
    // string states that no real currency exists. Virtual currencies are always counted, even at
    // zero.
    if (p.realCurrency)
      out += " real=" + p.realCurrency->realCurrencyType + "/" + std::to_string(p.realCurrency->realCurrencyAmount);
    out += " virtual=" + std::to_string(p.virtualCurrencies.size());
    for (const auto& v : p.virtualCurrencies) out += " " + v.virtualCurrencyName;
    out += "]";
  }
  return out;
}

// A reward's name comes from the explicit name if there is one, otherwise from the currency type
// or the first list element: {coins, gems} gives "coins". A whole list goes into one product. An
// empty list has no first element to name it, so it gives an empty name and no product at all,
// rather than one empty product.
TEST(InAppRecords, RewardConstructorsKeepOneProductNamedAfterTheirArgument) {
  using RC = InApp::RealCurrency;
  using VC = InApp::VirtualCurrency;
  using Item = InApp::VexoAnalyticsItem;
  const std::pair<Reward, const char*> cases[] = {
      {Reward("gold", 3), R"(name="gold" products=1 [items=1 gold//3 virtual=0])"},
      {Reward(RC("USD", 99)), R"(name="USD" products=1 [items=0 real=USD/99 virtual=0])"},
      {Reward("pack", RC("EUR", 5)), R"(name="pack" products=1 [items=0 real=EUR/5 virtual=0])"},
      {Reward("pack", std::vector<VC>{VC("gems", "soft", 10)}), R"(name="pack" products=1 [items=0 virtual=1 gems])"},
      {Reward(std::vector<VC>{VC("coins", "soft", 1), VC("gems", "hard", 2)}),
       R"(name="coins" products=1 [items=0 virtual=2 coins gems])"},
      {Reward(std::vector<VC>{}), R"(name="" products=0)"},
      {Reward(std::vector<Item>{Item("hat", "skin", 1), Item("cape", 2)}),
       R"(name="hat" products=1 [items=2 hat/skin/1 cape//2 virtual=0])"},
      {Reward(std::vector<Item>{}), R"(name="" products=0)"},
  };
  for (const auto& [reward, expected] : cases) EXPECT_EQ(Describe(reward), expected);
}

// The short item constructor leaves the type empty, and a default product has neither items nor
// currencies.
TEST(InAppRecords, ProductAndItemConstructors) {
  EXPECT_EQ(InApp::VexoAnalyticsItem("hat", 2).itemType, "");
  const Product two("hat", "skin", 2);
  ASSERT_EQ(two.items.size(), 1u);
  EXPECT_EQ(two.items[0].itemType, "skin");
  const Product empty;
  EXPECT_TRUE(empty.items.empty());
  EXPECT_FALSE(empty.realCurrency.has_value());
  EXPECT_TRUE(empty.virtualCurrencies.empty());
  // The inner braces build one currency from name, type and amount. Using at(0) turns a lost
  // element into an exception that fails the test instead of an out-of-range read.
  EXPECT_EQ(Product(std::vector<InApp::VirtualCurrency>{{"gems", "hard", 4}}).virtualCurrencies.at(0).virtualCurrencyAmount, 4);
  EXPECT_STREQ(InApp::Unknown, "unknown");
}

}  // namespace
}  // namespace vexo
