#include "sdk/foundation/vexo_resources_performance_logger.hpp"

#include <fmt/format.h>

#include <cstdint>

#include "engine/log/log.hpp"

namespace vexo {
namespace {

using Clock = std::chrono::steady_clock;

void WriteLine(std::string_view operation, std::string_view arguments, Clock::time_point start) {
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start);
  engine::Log::Info(fmt::format("{}({}) Time: {}", operation, arguments,
                                VexoResourcesPerformanceLogger::FormatTimeSpan(elapsed)));
}

std::string AssetText(const std::shared_ptr<engine::Asset>& asset) {
  if (!asset) return "null";
  return fmt::format("{} ({})", asset->name, engine::detail::TypeNameOfAsset(*asset));
}

}  // namespace

std::string VexoResourcesPerformanceLogger::FormatTimeSpan(std::chrono::nanoseconds elapsed) {
  int64_t ticks = elapsed.count() / 100;
  const bool negative = ticks < 0;
  // Magnitude in unsigned arithmetic, so the most negative span does not overflow.
  uint64_t t = negative ? uint64_t{0} - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
  constexpr uint64_t kPerSecond = 10'000'000;
  const uint64_t fraction = t % kPerSecond;
  uint64_t seconds = t / kPerSecond;
  const uint64_t days = seconds / 86400;
  seconds %= 86400;
  std::string text = negative ? "-" : "";
  if (days > 0) text += fmt::format("{}.", days);
  text += fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
  if (fraction > 0) text += fmt::format(".{:07}", fraction);
  return text;
}

std::vector<std::shared_ptr<engine::Asset>> VexoResourcesPerformanceLogger::FindObjectsOfTypeAll(
    const engine::AssetType& type) {
  const auto start = Clock::now();
  auto result = ResourcesApi::FindObjectsOfTypeAll(type);
  WriteLine("FindObjectsOfTypeAll", type.name, start);
  return result;
}

std::shared_ptr<engine::Asset> VexoResourcesPerformanceLogger::FindShaderByName(std::string_view name) {
  const auto start = Clock::now();
  auto result = ResourcesApi::FindShaderByName(name);
  WriteLine("FindShaderByName", name, start);
  return result;
}

std::shared_ptr<engine::Asset> VexoResourcesPerformanceLogger::Load(std::string_view path,
                                                                   const engine::AssetType& type) {
  const auto start = Clock::now();
  auto result = ResourcesApi::Load(path, type);
  WriteLine("Load", fmt::format("{}, {}", path, type.name), start);
  return result;
}

std::vector<std::shared_ptr<engine::Asset>> VexoResourcesPerformanceLogger::LoadAll(std::string_view path,
                                                                                   const engine::AssetType& type) {
  const auto start = Clock::now();
  auto result = ResourcesApi::LoadAll(path, type);
  WriteLine("LoadAll", fmt::format("{}, {}", path, type.name), start);
  return result;
}

std::shared_ptr<engine::ResourceRequest> VexoResourcesPerformanceLogger::LoadAsync(std::string_view path,
                                                                                  const engine::AssetType& type) {
  const auto start = Clock::now();
  auto result = ResourcesApi::LoadAsync(path, type);
  WriteLine("LoadAsync", fmt::format("{}, {}", path, type.name), start);
  return result;
}

void VexoResourcesPerformanceLogger::UnloadAsset(const std::shared_ptr<engine::Asset>& asset) {
  const auto start = Clock::now();
  ResourcesApi::UnloadAsset(asset);
  WriteLine("UnloadAsset", AssetText(asset), start);
}

}  // namespace vexo
