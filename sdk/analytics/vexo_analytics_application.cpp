#include "sdk/analytics/vexo_analytics_application.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/assets/player_prefs.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/run_state.hpp"
#include "engine/core/time.hpp"
#include "sdk/foundation/vexo_log.hpp"

namespace vexo {

namespace {
// Nearest whole number, halves to even (the default rounding mode), clamped to 32 bits; NaN is 0.
int32_t RoundHalfEven(double seconds) {
  const double rounded = std::nearbyint(seconds);
  if (std::isnan(rounded)) return 0;
  return static_cast<int32_t>(std::clamp(rounded, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                         static_cast<double>(std::numeric_limits<int32_t>::max())));
}
}  // namespace

const bool VexoAnalyticsApplication::_forgottenWithTheRun = engine::OnResetRunState([] {
  _analyticsProviders.clear();
  OnApplicationPauseEvent.Clear();
  OnApplicationResumeEvent.Clear();
});

// ---- heartbeat ----

VexoAnalyticsHeartbeatManager::VexoAnalyticsHeartbeatManager() : _lastHeartbeatTime(engine::Time::CurrentTime()) {}

void VexoAnalyticsHeartbeatManager::CheckForHeartbeat() {
  const double now = engine::Time::CurrentTime();
  if (now < _lastHeartbeatTime) _lastHeartbeatTime = now;
  if (now - _lastHeartbeatTime >= MAXHeartbeatDelay) {
    VexoGameEvent heartbeat;
    heartbeat.VexoAnalyticsEventType = VexoAnalyticsEventType::Heartbeat;
    VexoAnalytics::LogEvent(heartbeat);
    _lastHeartbeatTime = now;
  }
}

void VexoAnalyticsHeartbeatManager::ResetHeartbeat() { _lastHeartbeatTime = engine::Time::CurrentTime(); }

// ---- start-up ----

void VexoAnalyticsApplication::Initialize(bool consent, ProviderList analyticsProviders) {
  _analyticsProviders = std::move(analyticsProviders);
  VexoAnalyticsApplication* root = Instance();
  for (const auto& provider : _analyticsProviders) {
    try {
      if (!provider) throw std::invalid_argument("VexoAnalyticsApplication: the provider list holds a null provider");
      provider->Initialize(consent, root);
    } catch (const std::exception& e) {
      VexoLog::LogException(e);
    } catch (...) {
      VexoLog::LogException(std::current_exception());
    }
  }
  if (root != nullptr)
    VexoAnalytics::OnLogEvent.Subscribe(VexoEventDelegate::Bind(root, &VexoAnalyticsApplication::OnLogEvent));
  GameAppStartEvent();
}

void VexoAnalyticsApplication::GameAppStartEvent() {
  // Fire-and-forget work of the frame-loop task library whose body builds and dispatches the event
  // before its first wait: it runs here, synchronously, and a failure goes where the task library
  // reports an unobserved failure (the log's exception channel), never to the caller.
  engine::Guarded([] {
    VexoGameEvent started;
    started.VexoAnalyticsEventType = VexoAnalyticsEventType::Application;
    started.VexoAnalyticsApplicationEventType = EventType::Started;
    started.EventParams = std::make_shared<VexoEventParams>();
    VexoAnalytics::LogEvent(started);
  });
}

// ---- time in app ----

int32_t VexoAnalyticsApplication::GetTotalTimeInApp() const {
  return RoundHalfEven(_timeInApp);
}

void VexoAnalyticsApplication::SaveAppTime() { engine::PlayerPrefs::SetInt(TimeInAppKey, GetTotalTimeInApp()); }

void VexoAnalyticsApplication::LoadAppTime() { _timeInApp = LoadStoredTimeInApp(); }

double VexoAnalyticsApplication::LoadStoredTimeInApp() {
  constexpr int kAbsent = std::numeric_limits<int>::min();
  const int stored = engine::PlayerPrefs::GetInt(TimeInAppKey, kAbsent);
  if (stored != kAbsent) return stored;
  const float storedFloat = engine::PlayerPrefs::GetFloat(TimeInAppKey, std::numeric_limits<float>::quiet_NaN());
  return std::isfinite(storedFloat) ? static_cast<double>(storedFloat) : 0.0;
}

int32_t VexoAnalyticsApplication::TotalTimeInAppForStamp() {
  if (!IsClosing())
    if (VexoAnalyticsApplication* app = Instance()) return app->GetTotalTimeInApp();
  if (VexoAnalyticsApplication* app = StoredInstance()) return app->GetTotalTimeInApp();
  // After quit the singleton saved its total; an event sent that late carries it.
  return RoundHalfEven(LoadStoredTimeInApp());
}

// ---- events ----

void VexoAnalyticsApplication::OnLogEvent(VexoGameEvent /*gameEvent*/) {
  if (_heartbeat) _heartbeat->ResetHeartbeat();
}

void VexoAnalyticsApplication::OnApplicationPaused() {
  SaveAppTime();
  OnApplicationPauseEvent.Invoke();
}

void VexoAnalyticsApplication::OnApplicationResumed() {
  if (_heartbeat) _heartbeat->ResetHeartbeat();
  // Fire-and-forget work that raises the notification before its first wait: run here; a failure is
  // reported like an unobserved task failure.
  engine::Guarded([] { OnApplicationResumeEvent.Invoke(); });
}

// ---- hooks ----

void VexoAnalyticsApplication::OnCreate() {
  VexoSingleton::OnCreate();
  _heartbeat = std::make_unique<VexoAnalyticsHeartbeatManager>();
}

void VexoAnalyticsApplication::OnActivated() {
  VexoSingleton::OnActivated();
  LoadAppTime();
}

void VexoAnalyticsApplication::OnAppQuit() {
  VexoSingleton::OnAppQuit();
  SaveAppTime();
}

void VexoAnalyticsApplication::OnDeactivated() { SaveAppTime(); }

void VexoAnalyticsApplication::OnAppPause(bool paused) {
  if (paused) OnApplicationPaused();
  else OnApplicationResumed();
}

void VexoAnalyticsApplication::OnLateFrameUpdate() {
  _timeInApp += static_cast<double>(engine::Time::DeltaTime());
  if (_heartbeat) _heartbeat->CheckForHeartbeat();
}

}  // namespace vexo
