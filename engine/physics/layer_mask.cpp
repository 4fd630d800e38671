/*
 * Builds layer masks from numbers or names and keeps the table that links the two. The table is
 * one array indexed by layer number, shared by the whole process, in which an empty string marks
 * an unnamed layer. Name lookups scan it in layer order, and SetLayerName uses the same lookup to
 * keep names unique. A callback registered at static initialisation restores the built-in names
 * when the run state is reset.
 */
#include "engine/physics/layer_mask.hpp"

#include <fmt/format.h>

#include <array>
#include <stdexcept>

#include "engine/core/run_state.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

std::array<std::string, LayerMask::kLayerCount> BuiltInNames() {
  std::array<std::string, LayerMask::kLayerCount> names{};
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  return names;
}

// A function-local static is built on first use, so the table exists even for a caller that runs
// during static initialisation.
std::array<std::string, LayerMask::kLayerCount>& Names() {
  static std::array<std::string, LayerMask::kLayerCount> names = BuiltInNames();
  return names;
}

void CheckLayer(int layer, const char* what) {
  if (layer < 0 || layer >= LayerMask::kLayerCount)
    throw std::out_of_range(fmt::format("LayerMask.{}: layer {} is outside 0..31", what, layer));
}

}  // namespace

LayerMask LayerMask::FromLayers(std::initializer_list<int> layers) {
  uint32_t bits = 0;
  for (int layer : layers) {
    CheckLayer(layer, "FromLayers");
    // The range check must come first, because shifting a 32-bit value by 32 or more is undefined.
    // Layers 9 and 10 give 512 + 1024 = 1536; a repeated layer changes nothing.
    bits |= 1u << static_cast<unsigned>(layer);
  }
  return LayerMask(bits);
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t bits = 0;
  for (auto name : names) {
    int layer = NameToLayer(name);
    if (layer < 0) {
      Log::Warning(fmt::format("LayerMask.GetMask: no layer is named '{}'", name));
      continue;
    }
    bits |= 1u << static_cast<unsigned>(layer);
  }
  return LayerMask(bits);
}

int LayerMask::NameToLayer(std::string_view name) {
  // Without this, an empty name would match the first unnamed slot, layer 3 in the built-in table.
  // It also lets SetLayerName clear several layers without a clash.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kLayerCount; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
  CheckLayer(layer, "SetLayerName");
  int holder = NameToLayer(name);
  // Giving a layer the name it already has is allowed.
  if (holder >= 0 && holder != layer)
    throw std::invalid_argument(
        fmt::format("LayerMask.SetLayerName: the name '{}' is already layer {}", name, holder));
  Names()[static_cast<size_t>(layer)] = std::move(name);
}

void LayerMask::ResetLayerNames() { Names() = BuiltInNames(); }

namespace {
// Layer names a run gave go with it.
const bool kForgottenWithTheRun = OnResetRunState([] { LayerMask::ResetLayerNames(); });
}  // namespace

}  // namespace engine
