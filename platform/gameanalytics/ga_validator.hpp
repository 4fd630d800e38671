#pragma once
// The checks the GameAnalytics service makes of each event before it accepts it, as its public SDK
// documents them. An event that fails one is dropped by the service; our backend drops it too, with
// one warning naming the rule and the value, so a run shows what the service would lose.
//
// - An event id part: 1 to 64 characters, each a letter, digit, space or one of - _ . ( ) ! ?
// - Design event id: 1 to 5 parts joined by ':'.
// - Progression: status Start, Complete or Fail; part 1, 1 + 2 or 1 + 2 + 3 (an empty part counts as
//   absent; no part may follow an absent one).
// - Business: currency of three upper-case letters A-Z; amount 0 or more; cart type at most 32
//   characters; item type and item id are event id parts.
// - Resource: flow Source or Sink; amount above 0; currency and item type from the configured lists;
//   item id an event id part.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class GAProgressionStatus : int32_t;
enum class GAResourceFlowType : int32_t { Undefined = 0, Source = 1, Sink = 2 };

// Which rule an event broke and the value that broke it; `Ok()` when the service takes the event.
struct GAValidation {
  std::string rule;
  std::string value;
  bool Ok() const { return rule.empty(); }
};

bool GAValidEventPart(std::string_view part);
GAValidation GAValidateDesignEvent(std::string_view eventId);
GAValidation GAValidateProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                                        std::string_view progression02, std::string_view progression03);
GAValidation GAValidateBusinessEvent(std::string_view currency, double amount, std::string_view itemType,
                                     std::string_view itemId, std::string_view cartType);
GAValidation GAValidateResourceEvent(GAResourceFlowType flow, std::string_view currency, double amount,
                                     std::string_view itemType, std::string_view itemId,
                                     const std::vector<std::string>& currencies, const std::vector<std::string>& itemTypes);

}  // namespace platform
