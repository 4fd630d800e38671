#pragma once
// Test support for analytics: a subscriber that records every dispatched event with a snapshot of its
// parameters, and a fixture that points the preference store and the save file at a temp folder and
// drives the UTC clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/player_prefs.hpp"
#include "platform/savefile/save_file.hpp"
#include "sdk/analytics/vexo_analytics.hpp"
#include "sdk/analytics/vexo_analytics_clock.hpp"
#include "sdk/foundation/vexo_date_time.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo::testing {

struct RecordedEvent {
  VexoGameEvent event;                          // the record as received (its map stays shared)
  std::vector<VexoEventParams::Entry> params;   // the map's entries at dispatch, in order
  double gameTime = 0;                          // engine game clock at dispatch

  const ParamValue* Param(std::string_view key) const {
    for (const auto& [k, v] : params)
      if (k == key) return &v;
    return nullptr;
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& entry : params) keys.push_back(entry.first);
    return keys;
  }
};

// Subscribes on construction, unsubscribes on destruction.
class AnalyticsRecorder {
 public:
  AnalyticsRecorder() : _delegate(VexoEventDelegate::From([this](VexoGameEvent e) { Record(std::move(e)); })) {
    VexoAnalytics::OnLogEvent.Subscribe(_delegate);
  }
  ~AnalyticsRecorder() { VexoAnalytics::OnLogEvent.Unsubscribe(_delegate); }
  AnalyticsRecorder(const AnalyticsRecorder&) = delete;
  AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;

  const std::vector<RecordedEvent>& Events() const { return _events; }
  std::vector<RecordedEvent> OfType(VexoAnalyticsEventType type) const {
    std::vector<RecordedEvent> out;
    for (const auto& e : _events)
      if (e.event.VexoAnalyticsEventType == type) out.push_back(e);
    return out;
  }
  size_t Count(VexoAnalyticsEventType type) const { return OfType(type).size(); }
  void Clear() { _events.clear(); }

 private:
  void Record(VexoGameEvent e) {
    RecordedEvent r;
    if (e.EventParams) r.params.assign(e.EventParams->begin(), e.EventParams->end());
    if (engine::World::TryCurrent() != nullptr) r.gameTime = engine::Time::CurrentTime();
    r.event = std::move(e);
    _events.push_back(std::move(r));
  }

  VexoEventDelegate _delegate;
  std::vector<RecordedEvent> _events;
};

// A fresh world with the preference store and the save file in a temp folder, and a UTC clock that
// the test sets (starting at 7 March 2026 14:05:09), read by analytics' stamps and by retention alike.
class AnalyticsFixture : public engine::testing::EngineFixture {
 protected:
  AnalyticsFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _dir = std::filesystem::temp_directory_path() /
           ("vexo-analytics-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(_dir);
    engine::PlayerPrefs::Open(_dir / "prefs.sqlite");
    platform::SaveFile::Open(_dir / "savefile.sqlite");
    SetUtcNow(DateTime::FromParts(2026, 3, 7, 14, 5, 9, 0, DateTimeKind::Utc));
    DateTime::SetUtcNowSource([this] { return _utcNowTicks; });
    VexoAnalyticsClock::SetUtcNowSource([this] { return _utcNowTicks; });
  }
  ~AnalyticsFixture() override {
    DateTime::SetUtcNowSource({});
    VexoAnalyticsClock::SetUtcNowSource({});
    engine::PlayerPrefs::Close();
    platform::SaveFile::Close();
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
  }

  void SetUtcNow(const DateTime& utc) { _utcNowTicks = utc.Ticks(); }
  void AdvanceUtc(std::int64_t seconds) { _utcNowTicks += seconds * DateTime::TicksPerSecond; }
  const std::filesystem::path& Dir() const { return _dir; }

 private:
  std::filesystem::path _dir;
  std::int64_t _utcNowTicks = 0;
};

}  // namespace vexo::testing
