#pragma once
// Test helpers for the window framework: windows and groups made in code, a settings asset in the
// resource store, and a started UI manager.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/app/application.hpp"
#include "engine/assets/prefab_asset.hpp"
#include "engine/assets/resources.hpp"
#include "engine/ui/rect_transform.hpp"
#include "sdk/ui/vexo_default_ui_templates.hpp"
#include "sdk/ui/vexo_ui_element.hpp"
#include "sdk/ui/vexo_ui_manager.hpp"
#include "tests/support/engine_fixture.hpp"

namespace vexo::testing {

// The app runs on `platform` under the identifier its store links name; no link was opened yet.
inline void UseStorePlatform(engine::RuntimePlatform platform) {
  engine::ApplicationSettings s = engine::Application::Settings();
  s.platform = platform;
  s.identifier = "com.vexo.farm";
  engine::Application::Configure(s);
  engine::Application::ClearOpenedURLs();
}

class UiFixture : public engine::testing::EngineFixture {
 protected:
  UiFixture() {
    engine::Resources::Reset();
    engine::Resources::SetRoot(DataFolder());  // an empty store: a test puts in it what it needs
    RegisterDefaultUiTemplates();
  }
  ~UiFixture() override { engine::Resources::Reset(); }

  // A window whose template builds `build` on its root (nothing when empty).
  static std::shared_ptr<VexoUiWindow> Window(const std::string& name,
                                              std::function<void(engine::GameObject&)> build = {}) {
    auto window = std::make_shared<VexoUiWindow>();
    window->name = name;
    window->prefabWindow = std::make_shared<engine::PrefabAsset>(engine::Prefab{name, std::move(build)});
    return window;
  }

  static std::shared_ptr<VexoUiWindowGroup> Group(const std::string& assetName, const std::string& nameGroup,
                                                  std::initializer_list<std::shared_ptr<VexoUiWindow>> windows) {
    auto group = std::make_shared<VexoUiWindowGroup>();
    group->name = assetName;
    group->nameGroup = nameGroup;
    group->windows = windows;
    return group;
  }

  // A child of `parent` named `name` carrying a VexoUiElement named `element`.
  static engine::GameObject& AddElement(engine::GameObject& parent, const std::string& name, const std::string& element) {
    auto& child = engine::GameObject::Create(name);
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    child.AddComponent<VexoUiElement>().nameElements = element;
    return child;
  }

  // Puts a settings asset with the stock canvas and these groups in the resource store.
  std::shared_ptr<VexoUiManagerSettings> RegisterSettings(std::initializer_list<std::shared_ptr<VexoUiWindowGroup>> groups) {
    auto settings = std::make_shared<VexoUiManagerSettings>();
    settings->mainCanvas = engine::Resources::Load<engine::PrefabAsset>(kUiMainCanvasPrefabName);
    settings->windowGroups = groups;
    engine::Resources::Register(VexoUiManagerSettings::ResourceName, settings);
    return settings;
  }

  // The manager created under the singleton root, after its OnStart.
  VexoUiManager& StartManager() {
    VexoUiManager::InstantiateSingleton(true);
    Step(1);
    return *VexoUiManager::StoredInstance();
  }

  VexoUiManager& StartManagerWithWindows() {
    VexoUiManager& manager = StartManager();
    manager.InitWindows();
    return manager;
  }

  static bool Shown(const VexoUiWindow& window) {
    return window.InitWindow() != nullptr && window.InitWindow()->ActiveSelf();
  }
};

}  // namespace vexo::testing
