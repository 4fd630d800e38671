#pragma once
// Test support for the event senders: the sender's own entries of a recorded event (the map without
// LogEvent's three stamps) written as one readable line, the seven kind fields as numbers, and a
// fixture that records what one sender call sends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "tests/sdk/analytics/analytics_recorder.hpp"

namespace vexo::testing {

using Entries = std::vector<VexoEventParams::Entry>;

// One value with its kind: null, "text", 7, 3.5f, VexoAnalyticsAdErrorType(3), object <type>.
inline std::string ShowValue(const ParamValue& value) {
  return std::visit(
      [&](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::nullptr_t>) return "null";
        else if constexpr (std::is_same_v<V, std::string>) return "\"" + v + "\"";
        else if constexpr (std::is_same_v<V, int32_t>) return std::to_string(v);
        else if constexpr (std::is_same_v<V, float>) return fmt::format("{}f", v);
        else if constexpr (std::is_same_v<V, ParamObject>) return "object " + v.TypeName();
        else return ParamKindName(value) + "(" + std::to_string(static_cast<int32_t>(v)) + ")";
      },
      value);
}

inline std::string Show(const Entries& entries) {
  std::string out;
  for (const auto& [key, value] : entries) out += (out.empty() ? "" : ", ") + key + "=" + ShowValue(value);
  return out;
}

// The entries a sender added: the recorded map less its last three entries, which must be the stamps.
inline Entries SenderEntries(const RecordedEvent& recorded) {
  const auto& all = recorded.params;
  if (all.size() < 3) {
    ADD_FAILURE() << "fewer than three entries: " << Show(all);
    return all;
  }
  Entries own(all.begin(), all.end() - 3);
  EXPECT_EQ(all[all.size() - 3].first, "timeInApp");
  EXPECT_EQ(all[all.size() - 2].first, "timestamp");
  EXPECT_EQ(all[all.size() - 1].first, "sequenceId");
  return own;
}

// category/application/level/purchase/store/adFormat/adStep as numbers, e.g. "2/0/0/0/0/4/2".
inline std::string Kinds(const VexoGameEvent& e) {
  return fmt::format("{}/{}/{}/{}/{}/{}/{}", static_cast<int32_t>(e.VexoAnalyticsEventType),
                     static_cast<int32_t>(e.VexoAnalyticsApplicationEventType), static_cast<int32_t>(e.EventType),
                     static_cast<int32_t>(e.VexoAnalyticsIAPEventType), static_cast<int32_t>(e.VexoAnalyticsIAPStore),
                     static_cast<int32_t>(e.VexoAnalyticsAdType), static_cast<int32_t>(e.VexoAnalyticsAdEventType));
}

// The analytics fixture with a recorder, for tests of what one sender call sends.
class SenderFixture : public AnalyticsFixture {
 protected:
  // The one event the call sent.
  RecordedEvent SendOne(const std::function<void()>& send) {
    recorder.Clear();
    send();
    EXPECT_EQ(recorder.Events().size(), 1u);
    return recorder.Events().empty() ? RecordedEvent{} : recorder.Events()[0];
  }
  AnalyticsRecorder recorder;
};

}  // namespace vexo::testing
