/*
 * Works out which material and property values each slot of a renderer is drawn with. Names are
 * hashed to integer ids, and the values sit by id in property blocks. A lookup tries the slot's
 * block, then the renderer-wide block, then the slot's material, where the renderer's own copy
 * hides the shared one. The slot list is kept as long as the material list, so a single bounds
 * check covers both. CopyTo carries all of this onto a new component on another object.
 */
#include "engine/render/renderer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/game_object.hpp"
#include "engine/core/object_storage.hpp"

namespace engine {

int Shader::PropertyToID(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (char c : name) {
    // The cast keeps the hash the same whether char is signed or not: a byte 0xC3 mixes in as
    // 0xC3, not sign-extended to 0xFFFFFFC3.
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
// Null tells a value never set from a stored 0. The pointer reaches into the block, and setting
// more ids can move the values beyond the inline four, so use it before the next Set.
const float* MaterialPropertyBlock::FindFloat(int id) const { return _floats.Find(id); }
const Color* MaterialPropertyBlock::FindColor(int id) const { return _colors.Find(id); }
void MaterialPropertyBlock::Clear() {
  _floats.Clear();
  _colors.Clear();
}

// ---- renderer ----

void Renderer::SetSharedMaterials(std::span<const std::shared_ptr<Material>> materials) {
  _materials.assign(materials.data(), materials.data() + materials.size());
  // Resizing keeps blocks by slot index: going from three materials to two drops the third slot's
  // block, and going back to three gives that slot an empty one.
  _slots.resize(_materials.size());
  for (auto& slot : _slots) slot.instance.reset();
}

// Undoes MakeInstance by hand: the object was built with placement new in ObjectStorage memory, so
// plain delete must not be used on it.
void Renderer::InstanceDelete::operator()(Material* m) const noexcept {
  m->~Material();
  detail::ObjectStorage::Free(m, sizeof(Material));
}

Renderer::Instance Renderer::MakeInstance(const Material& from) {
  static_assert(alignof(Material) <= 16, "the object storage aligns its places to 16 bytes");
  void* place = detail::ObjectStorage::Allocate(sizeof(Material));
  try {
    return Instance(::new (place) Material(from));
  } catch (...) {
    // Copying a Material copies strings and values and may throw; no Instance owns the place yet,
    // so it is given back here.
    detail::ObjectStorage::Free(place, sizeof(Material));
    throw;
  }
}

void Renderer::CheckSlot(size_t slot, const char* caller) const {
  if (slot >= _materials.size())
    throw std::out_of_range(fmt::format("Renderer.{} on '{}': material slot {} does not exist (the renderer has {})",
                                        caller, Name(), slot, _materials.size()));
}

// The copy is taken once, so later edits of the shared material no longer reach this slot. The
// reference stays good until the slot's copy is dropped, for instance by SetSharedMaterials. A
// null shared material yields a copy of a default one, named "Material (Instance)".
Material& Renderer::GetMaterial(size_t slot) {
  CheckSlot(slot, "GetMaterial");
  Instance& instance = _slots[slot].instance;
  if (!instance) {
    const Material* shared = _materials[slot].get();
    instance = MakeInstance(shared != nullptr ? *shared : Material());
    instance->name += " (Instance)";
  }
  return *instance;
}

// Does no bounds check, so callers run CheckSlot first. It makes no copy, and returns null when
// the slot has neither an own copy nor a shared material.
const Material* Renderer::SlotMaterial(size_t slot) const {
  if (const auto& instance = _slots[slot].instance) return instance.get();
  return _materials[slot].get();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, size_t slot) {
  CheckSlot(slot, "SetPropertyBlock");
  _slots[slot].block = block;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, size_t slot) const {
  CheckSlot(slot, "GetPropertyBlock");
  out = _slots[slot].block;
}

bool Renderer::HasPropertyBlock() const {
  return !_block.IsEmpty() ||
         std::any_of(_slots.begin(), _slots.end(), [](const Slot& s) { return !s.block.IsEmpty(); });
}

void Renderer::ClearPropertyBlocks() {
  _block.Clear();
  for (auto& s : _slots) s.block.Clear();
}

// With "_Fill" at 0.4 in the slot's block, 0.7 renderer-wide and 1 in the material, the result is
// 0.4; without the slot's value it is 0.7. A block value of 0 still wins, since presence is tested
// by pointer.
float Renderer::EffectiveFloat(size_t slot, std::string_view property) const {
  CheckSlot(slot, "EffectiveFloat");
  int id = Shader::PropertyToID(property);
  if (const float* v = _slots[slot].block.FindFloat(id)) return *v;
  if (const float* v = _block.FindFloat(id)) return *v;
  const Material* m = SlotMaterial(slot);
  return m != nullptr ? m->Values().GetFloat(id) : 0.0f;
}

Color Renderer::EffectiveColor(size_t slot, std::string_view property) const {
  CheckSlot(slot, "EffectiveColor");
  int id = Shader::PropertyToID(property);
  if (const Color* v = _slots[slot].block.FindColor(id)) return *v;
  if (const Color* v = _block.FindColor(id)) return *v;
  const Material* m = SlotMaterial(slot);
  return m != nullptr ? m->Values().GetColor(id) : Color{0, 0, 0, 0};
}

}  // namespace engine

namespace engine {

// Shared materials stay shared, while own copies are duplicated so that the two renderers can be
// changed apart. Going through MakeInstance rather than GetMaterial keeps the name from gaining a
// second " (Instance)".
void Renderer::CopyRendererState(Renderer& to) const {
  to._materials = _materials;
  to._slots.clear();
  for (const Slot& slot : _slots)
    to._slots.push_back({slot.instance ? MakeInstance(*slot.instance) : nullptr, slot.block});
  to._block = _block;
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

// A property explicitly set to 0 counts as present here, which EffectiveFloat alone cannot tell
// from one nobody set.
bool Renderer::HasEffectiveFloat(size_t slot, std::string_view property) const {
  CheckSlot(slot, "HasEffectiveFloat");
  int id = Shader::PropertyToID(property);
  const Material* m = SlotMaterial(slot);
  return _slots[slot].block.FindFloat(id) || _block.FindFloat(id) || (m != nullptr && m->Values().FindFloat(id));
}

bool Renderer::HasEffectiveColor(size_t slot, std::string_view property) const {
  CheckSlot(slot, "HasEffectiveColor");
  int id = Shader::PropertyToID(property);
  const Material* m = SlotMaterial(slot);
  return _slots[slot].block.FindColor(id) || _block.FindColor(id) || (m != nullptr && m->Values().FindColor(id));
}

}  // namespace engine
