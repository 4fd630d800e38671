#pragma once
// A version label: "v" + running version + "-" + A/B group + " " + ("update available" or nothing) +
// " " + ("debug" or nothing), e.g. "v1.4.2-U  " for a release build with nothing published.
// Written once after start, and again whenever VexoGameSettingsCloud::ConfigUpdated is raised. The text
// component is the one on the same object.
#include "engine/core/world.hpp"
#include "engine/task/task.hpp"
#include "engine/ui/ui_elements.hpp"

namespace vexo {

class VexoVersionShow : public engine::Component {
 public:
  static constexpr const char* kUpdateText = "update available";
  static constexpr const char* kDebugText = "debug";

  // Writes the label; nothing while the application is closing.
  void UpdateUi();
  // Handler of VexoGameSettingsCloud::ConfigUpdated.
  void ConfigUpdated() { UpdateUi(); }

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  engine::Task<void> Init();

  engine::Ref<engine::Text> _text;
};

}  // namespace vexo
