#include "engine/render/renderer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/game_object.hpp"

namespace engine {

int Shader::PropertyToID(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (char c : name) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// ---- property block ----

void MaterialPropertyBlock::SetFloat(int id, float value) { _floats.Set(id, value); }
void MaterialPropertyBlock::SetColor(int id, Color value) { _colors.Set(id, value); }
float MaterialPropertyBlock::GetFloat(int id) const {
  const float* v = FindFloat(id);
  return v != nullptr ? *v : 0.0f;
}
Color MaterialPropertyBlock::GetColor(int id) const {
  const Color* v = FindColor(id);
  return v != nullptr ? *v : Color{0, 0, 0, 0};
}
const float* MaterialPropertyBlock::FindFloat(int id) const { return _floats.Find(id); }
const Color* MaterialPropertyBlock::FindColor(int id) const { return _colors.Find(id); }
void MaterialPropertyBlock::Clear() {
  _floats.Clear();
  _colors.Clear();
}

// ---- renderer ----

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  _materials = std::move(materials);
  _instances.resize(_materials.size());
  for (auto& instance : _instances) instance.reset();
  _slotBlocks.resize(_materials.size());
}

void Renderer::CheckSlot(size_t slot, const char* caller) const {
  if (slot >= _materials.size())
    throw std::out_of_range(fmt::format("Renderer.{} on '{}': material slot {} does not exist (the renderer has {})",
                                        caller, Name(), slot, _materials.size()));
}

Material& Renderer::GetMaterial(size_t slot) {
  CheckSlot(slot, "GetMaterial");
  if (!_instances[slot]) {
    const Material* shared = _materials[slot].get();
    _instances[slot] = std::make_unique<Material>(shared != nullptr ? *shared : Material());
    _instances[slot]->name += " (Instance)";
  }
  return *_instances[slot];
}

const Material* Renderer::SlotMaterial(size_t slot) const {
  if (_instances[slot]) return _instances[slot].get();
  return _materials[slot].get();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, size_t slot) {
  CheckSlot(slot, "SetPropertyBlock");
  _slotBlocks[slot] = block;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, size_t slot) const {
  CheckSlot(slot, "GetPropertyBlock");
  out = _slotBlocks[slot];
}

bool Renderer::HasPropertyBlock() const {
  return !_block.IsEmpty() ||
         std::any_of(_slotBlocks.begin(), _slotBlocks.end(), [](const auto& b) { return !b.IsEmpty(); });
}

void Renderer::ClearPropertyBlocks() {
  _block.Clear();
  for (auto& b : _slotBlocks) b.Clear();
}

float Renderer::EffectiveFloat(size_t slot, std::string_view property) const {
  CheckSlot(slot, "EffectiveFloat");
  int id = Shader::PropertyToID(property);
  if (const float* v = _slotBlocks[slot].FindFloat(id)) return *v;
  if (const float* v = _block.FindFloat(id)) return *v;
  const Material* m = SlotMaterial(slot);
  return m != nullptr ? m->Values().GetFloat(id) : 0.0f;
}

Color Renderer::EffectiveColor(size_t slot, std::string_view property) const {
  CheckSlot(slot, "EffectiveColor");
  int id = Shader::PropertyToID(property);
  if (const Color* v = _slotBlocks[slot].FindColor(id)) return *v;
  if (const Color* v = _block.FindColor(id)) return *v;
  const Material* m = SlotMaterial(slot);
  return m != nullptr ? m->Values().GetColor(id) : Color{0, 0, 0, 0};
}

}  // namespace engine

namespace engine {

void Renderer::CopyRendererState(Renderer& to) const {
  to._materials = _materials;
  to._instances.clear();
  for (const auto& instance : _instances)
    to._instances.push_back(instance ? std::make_unique<Material>(*instance) : nullptr);
  to._block = _block;
  to._slotBlocks = _slotBlocks;
}

Component* MeshRenderer::CopyTo(GameObject& target) const {
  auto& copy = target.AddComponent<MeshRenderer>();
  CopyRendererState(copy);
  return &copy;
}

Component* SpriteRenderer::CopyTo(GameObject& target) const {
  auto& copy = target.AddComponent<SpriteRenderer>();
  CopyRendererState(copy);
  copy.sprite = sprite;
  copy.color = color;
  copy.size = size;
  return &copy;
}

bool Renderer::HasEffectiveFloat(size_t slot, std::string_view property) const {
  CheckSlot(slot, "HasEffectiveFloat");
  int id = Shader::PropertyToID(property);
  const Material* m = SlotMaterial(slot);
  return _slotBlocks[slot].FindFloat(id) || _block.FindFloat(id) || (m != nullptr && m->Values().FindFloat(id));
}

bool Renderer::HasEffectiveColor(size_t slot, std::string_view property) const {
  CheckSlot(slot, "HasEffectiveColor");
  int id = Shader::PropertyToID(property);
  const Material* m = SlotMaterial(slot);
  return _slotBlocks[slot].FindColor(id) || _block.FindColor(id) || (m != nullptr && m->Values().FindColor(id));
}

}  // namespace engine
