#pragma once
// Renderers with material slots, and per-renderer material values through property blocks.
//   MaterialPropertyBlock block;                 // reusable scratch block
//   renderer.GetPropertyBlock(block, slot);      // what the slot has now
//   block.SetFloat("_Fill", 0.4f);
//   renderer.SetPropertyBlock(block, slot);      // copies the values in
// The render backend draws each slot with what EffectiveFloat/Color tell: the slot's block, else the
// renderer-wide block, else the material. A mesh renderer takes its mesh from the MeshFilter on the
// same object.
// Main thread only.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/small_vector.hpp"
#include "engine/math/vector.hpp"

namespace engine {

class Sprite;

class Shader {
 public:
  // A stable identifier of a shader property name (the same text gives the same number).
  static int PropertyToID(std::string_view name);
};

// Float and colour values by property id. A value that was never set reads as 0 / (0, 0, 0, 0).
class MaterialPropertyBlock {
 public:
  void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
  void SetFloat(int id, float value);
  void SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
  void SetColor(int id, Color value);
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  float GetFloat(int id) const;
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  Color GetColor(int id) const;
  bool HasFloat(std::string_view name) const { return FindFloat(Shader::PropertyToID(name)) != nullptr; }
  bool HasColor(std::string_view name) const { return FindColor(Shader::PropertyToID(name)) != nullptr; }
  void Clear();
  bool IsEmpty() const { return _floats.Empty() && _colors.Empty(); }

  const float* FindFloat(int id) const;
  const Color* FindColor(int id) const;

 private:
  // Values by id: the first few in the block itself, so that setting and copying a block's usual
  // handful of values allocates nothing; more go to a list.
  template <class V>
  struct Values {
    static constexpr size_t kInline = 4;
    std::array<std::pair<int, V>, kInline> first{};
    size_t count = 0;  // of `first` in use
    std::vector<std::pair<int, V>> more;

    const V* Find(int id) const { return const_cast<Values*>(this)->Find(id); }
    V* Find(int id) {
      for (size_t i = 0; i < count; ++i)
        if (first[i].first == id) return &first[i].second;
      for (auto& [k, v] : more)
        if (k == id) return &v;
      return nullptr;
    }
    void Set(int id, V value) {
      if (V* v = Find(id)) *v = value;
      else if (count < kInline) first[count++] = {id, value};
      else more.emplace_back(id, value);
    }
    void Clear() {
      count = 0;
      more.clear();
    }
    bool Empty() const { return count == 0; }
  };
  Values<float> _floats;
  Values<Color> _colors;
};

// A material: a name, the shader it is drawn with and the shader properties it offers with their
// values. The backend's shaders, by name (an unknown name draws as "Lit" and is reported once):
//   "Lit"      "_Color" lit by the light and the ambient light, with shadows
//   "Paint"    a paintable slot: "_Fill" (0..1) of its height, from the ground up, shows "_Color";
//              the rest is the plain, pale unpainted look
//   "Liquid"   a flask: "_Fill" of its height shows the liquid "_FirstColor", the rest is pale glass
//   "Dissolve" a ground tile: "_Fill" (0..1) dissolves the pale look into "_Color" in patches
//   "Unlit"    "_Color" as it is, no light, no shadow
//   "Sprite"   sprite renderers: the sprite times the renderer's colour; with "_Fill" below 1 only
//              that part of a full turn shows, clockwise from the top (progress rings)
class Material {
 public:
  explicit Material(std::string materialName = "Material", std::string shaderName = "Lit")
      : name(std::move(materialName)), shader(std::move(shaderName)) {}
  std::string name;
  std::string shader;

  // Setting a property adds it to what the material offers.
  void SetFloat(std::string_view property, float value) { _values.SetFloat(property, value); }
  void SetColor(std::string_view property, Color value) { _values.SetColor(property, value); }
  float GetFloat(std::string_view property) const { return _values.GetFloat(property); }
  Color GetColor(std::string_view property) const { return _values.GetColor(property); }
  bool HasProperty(std::string_view property) const {
    return _values.HasFloat(property) || _values.HasColor(property);
  }
  const MaterialPropertyBlock& Values() const { return _values; }

 private:
  MaterialPropertyBlock _values;
};

class Renderer : public Component {
 public:
  // The materials of the slots, shared with other renderers. Setting them drops the slots' own
  // copies (GetMaterial) and keeps the property blocks of the slots that remain.
  void SetSharedMaterials(std::span<const std::shared_ptr<Material>> materials);
  void SetSharedMaterials(std::initializer_list<std::shared_ptr<Material>> materials) {
    SetSharedMaterials(std::span<const std::shared_ptr<Material>>(materials.begin(), materials.size()));
  }
  std::span<const std::shared_ptr<Material>> SharedMaterials() const { return _materials; }
  void SetSharedMaterial(std::shared_ptr<Material> material) { SetSharedMaterials({std::move(material)}); }
  std::shared_ptr<Material> SharedMaterial() const { return _materials.empty() ? nullptr : _materials[0]; }
  size_t MaterialCount() const { return _materials.size(); }
  // This renderer's own copy of a slot's material, made on first use; changing it changes no other
  // renderer. Throws std::out_of_range for a slot the renderer does not have.
  Material& GetMaterial(size_t slot = 0);

  // Copies the block's values in: for every slot, or for one slot (std::out_of_range when absent).
  // Setting a block replaces the earlier one of the same scope.
  void SetPropertyBlock(const MaterialPropertyBlock& block);
  void SetPropertyBlock(const MaterialPropertyBlock& block, size_t slot);
  // Copies the renderer-wide or the slot's values into `out` (cleared first; empty when none).
  void GetPropertyBlock(MaterialPropertyBlock& out) const;
  void GetPropertyBlock(MaterialPropertyBlock& out, size_t slot) const;
  bool HasPropertyBlock() const;
  // Whether a property is set for the slot (by a block or by the slot's material).
  bool HasEffectiveFloat(size_t slot, std::string_view property) const;
  bool HasEffectiveColor(size_t slot, std::string_view property) const;
  void ClearPropertyBlocks();

  // What a slot is drawn with (see the top of this file); 0 / (0, 0, 0, 0) when nothing sets it.
  float EffectiveFloat(size_t slot, std::string_view property) const;
  Color EffectiveColor(size_t slot, std::string_view property) const;

 protected:
  // Copies the materials (own copies included) and property blocks into `to` (Instantiate of a live object).
  void CopyRendererState(Renderer& to) const;

 private:
  void CheckSlot(size_t slot, const char* caller) const;
  const Material* SlotMaterial(size_t slot) const;

  // A slot's own copy of its material lives in the object storage, as the renderer's other parts do,
  // so making one in play takes a freed place rather than a heap allocation.
  struct InstanceDelete {
    void operator()(Material* m) const noexcept;
  };
  using Instance = std::unique_ptr<Material, InstanceDelete>;
  static Instance MakeInstance(const Material& from);
  // Per material slot: the renderer's own copy of its material (made by GetMaterial) and its values.
  struct Slot {
    Instance instance;
    MaterialPropertyBlock block;
  };
  // Room for the usual one to three slots in the renderer itself (the game's models and items have
  // no more): making one from a file allocates nothing for its lists.
  static constexpr size_t kInlineSlots = 3;
  SmallVector<std::shared_ptr<Material>, kInlineSlots> _materials;
  SmallVector<Slot, kInlineSlots> _slots;
  MaterialPropertyBlock _block;
};

class MeshRenderer final : public Renderer {
 public:
  Component* CopyTo(GameObject& target) const override;
};

class SpriteRenderer final : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color{1, 1, 1, 1};
  // The drawing size in local units (width, height): the sprite is stretched to it, centred on the
  // object (a sliced or tiled sprite keeps its borders as it grows).
  Vector2 size{1, 1};

  Component* CopyTo(GameObject& target) const override;
};

}  // namespace engine
