/*
 * Decides whether an event would be accepted, working only from the arguments: nothing is logged
 * or stored here. Each check stops at the first broken rule and returns its text with the
 * offending value, while an empty result means the event passes. The design, progression, business
 * and resource checks share one test for a single id part. The backend turns a broken rule into a
 * dropped event and a warning.
 */
#include "platform/gameanalytics/ga_validator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/gameanalytics/game_analytics.hpp"

namespace platform {
namespace {

bool AllowedInPart(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  // The view leaves out the literal's closing null, so a null character inside a part is refused
  // like other unlisted ones.
  return std::string_view(" -_.()!?").find(c) != std::string_view::npos;
}

bool Listed(std::string_view value, const std::vector<std::string>& list) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Copies the value, so a caller may pass a temporary such as the result of std::to_string.
GAValidation Fail(std::string rule, std::string_view value) { return {std::move(rule), std::string(value)}; }

}  // namespace

bool GAValidEventPart(std::string_view part) {
  return !part.empty() && part.size() <= 64 && std::all_of(part.begin(), part.end(), AllowedInPart);
}

GAValidation GAValidateDesignEvent(std::string_view eventId) {
  size_t parts = 0;
  size_t start = 0;
  while (true) {
    const size_t colon = eventId.find(':', start);
    // An empty id, a doubled colon and a trailing colon each give an empty part, which fails. For
    // "a:" the last start is 2, equal to the size, where substr is still valid and returns
    // nothing.
    const std::string_view part = eventId.substr(start, colon == std::string_view::npos ? colon : colon - start);
    ++parts;
    if (!GAValidEventPart(part))
      return Fail("each part of a design event id is 1 to 64 letters, digits, spaces or -_.()!?", eventId);
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  // Counted after the loop, so an id with six parts, one of them bad, is reported for the bad
  // part.
  if (parts > 5) return Fail("a design event id has at most 5 parts", eventId);
  return {};
}

GAValidation GAValidateProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                                        std::string_view progression02, std::string_view progression03) {
  if (status != GAProgressionStatus::Start && status != GAProgressionStatus::Complete &&
      status != GAProgressionStatus::Fail)
    return Fail("a progression status is Start, Complete or Fail", GAEnumName(status));
  if (progression01.empty()) return Fail("a progression event needs progression01", "");
  // For parts "a", "" and "c" the reported value is "a::c", which shows the gap.
  if (progression02.empty() && !progression03.empty())
    return Fail("progression03 needs progression02", std::string(progression01) + "::" + std::string(progression03));
  for (std::string_view part : {progression01, progression02, progression03})
    if (!part.empty() && !GAValidEventPart(part))
      return Fail("each progression part is 1 to 64 letters, digits, spaces or -_.()!?", part);
  return {};
}

GAValidation GAValidateBusinessEvent(std::string_view currency, double amount, std::string_view itemType,
                                     std::string_view itemId, std::string_view cartType) {
  if (currency.size() != 3 || !std::all_of(currency.begin(), currency.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
    return Fail("a business currency is three upper-case letters", currency);
  // The negated comparison also refuses NaN, for which >= is false; positive infinity passes it
  // and is caught by isfinite.
  if (!(amount >= 0) || !std::isfinite(amount)) return Fail("a business amount is 0 or more", std::to_string(amount));
  if (cartType.size() > 32) return Fail("a cart type has at most 32 characters", cartType);
  if (!GAValidEventPart(itemType)) return Fail("an item type is 1 to 64 letters, digits, spaces or -_.()!?", itemType);
  if (!GAValidEventPart(itemId)) return Fail("an item id is 1 to 64 letters, digits, spaces or -_.()!?", itemId);
  return {};
}

GAValidation GAValidateResourceEvent(GAResourceFlowType flow, std::string_view currency, double amount,
                                     std::string_view itemType, std::string_view itemId,
                                     const std::vector<std::string>& currencies, const std::vector<std::string>& itemTypes) {
  if (flow != GAResourceFlowType::Source && flow != GAResourceFlowType::Sink)
    return Fail("a resource flow is Source or Sink", std::to_string(static_cast<int32_t>(flow)));
  if (!Listed(currency, currencies)) return Fail("a resource currency is one of the configured currencies", currency);
  // Zero is refused here, while a business amount of zero passes.
  if (!(amount > 0) || !std::isfinite(amount)) return Fail("a resource amount is above 0", std::to_string(amount));
  if (!Listed(itemType, itemTypes)) return Fail("a resource item type is one of the configured item types", itemType);
  if (!GAValidEventPart(itemId)) return Fail("an item id is 1 to 64 letters, digits, spaces or -_.()!?", itemId);
  return {};
}

}  // namespace platform
