#pragma once
// An analytics provider: it subscribes its own handler to VexoAnalytics::OnLogEvent when it is
// constructed, and application analytics calls Initialize once with the consent flag and its own
// singleton component as root (which the providers of this system do not use).
namespace engine {
class Component;
}

namespace vexo {

class IAnalyticsProvider {
 public:
  virtual ~IAnalyticsProvider() = default;
  virtual void Initialize(bool consent, engine::Component* root) = 0;
};

}  // namespace vexo
