#pragma once
// A resource-loading interface that times each operation of the engine's own and writes one info line
// per call: "<operation>(<arguments>) Time: <elapsed>", for example
//   "Load(VexoGameSettings, vexo::VexoGameSettingsSo) Time: 00:00:00.0012345"
// Arguments are separated by ", ": paths as given, types by their full names, assets as
// "<name> (<type>)". The elapsed time reads [d.]hh:mm:ss[.fffffff] (days only when there are any,
// seven fraction digits only when the fraction is not 0). An operation that throws writes no line.
//
// Not installed: its start-up hook does nothing, so the store keeps the engine's own interface. To
// use it: engine::ResourcesApi::SetOverride(std::make_shared<VexoResourcesPerformanceLogger>()).
#include <chrono>
#include <string>

#include "engine/assets/resources_api.hpp"

namespace vexo {

class VexoResourcesPerformanceLogger : public engine::ResourcesApi {
 public:
  // Start-up hook (after the first scene has loaded); empty.
  static void OnRuntimeMethodLoad() {}

  std::vector<std::shared_ptr<engine::Asset>> FindObjectsOfTypeAll(const engine::AssetType& type) override;
  std::shared_ptr<engine::Asset> FindShaderByName(std::string_view name) override;
  std::shared_ptr<engine::Asset> Load(std::string_view path, const engine::AssetType& type) override;
  std::vector<std::shared_ptr<engine::Asset>> LoadAll(std::string_view path, const engine::AssetType& type) override;
  std::shared_ptr<engine::ResourceRequest> LoadAsync(std::string_view path, const engine::AssetType& type) override;
  void UnloadAsset(const std::shared_ptr<engine::Asset>& asset) override;

  // A time span as [-][d.]hh:mm:ss[.fffffff], in 100-nanosecond ticks (finer parts are dropped).
  static std::string FormatTimeSpan(std::chrono::nanoseconds elapsed);
};

}  // namespace vexo
