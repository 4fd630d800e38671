#pragma once
// Meshes as the backend draws them: procedural primitives, alone or composed into one mesh of several
// parts. Each part is drawn with the material of its slot, so a composed mesh carries a model's
// material slots (a tree: slot 0 the trunk, slot 1 the crown).
//
// The primitives are unit sized and centred on the origin, like the usual engine primitives: a box
// of 1 x 1 x 1, a sphere of diameter 1, a cylinder and a cone of diameter 1 and height 2 (the cone's tip
// up), a capsule of diameter 1 and height 2, a plane of 10 x 10 in x and z facing up, and a quad of
// 1 x 1 in x and y facing -z (towards a camera that looks along +z).
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/core/world.hpp"
#include "engine/math/vector.hpp"

namespace engine {

enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Cone, Plane, Quad };

// "Box", "Sphere", ... (as the enum); false for any other name.
bool TryParsePrimitiveType(std::string_view name, PrimitiveType& out);
std::string_view PrimitiveTypeName(PrimitiveType type);

struct MeshPart {
  PrimitiveType shape = PrimitiveType::Box;
  Vector3 position;                  // in the mesh's space
  Quaternion rotation;
  Vector3 scale = Vector3::One();
  size_t slot = 0;                   // the renderer's material slot the part is drawn with
};

class Mesh : public Asset {
 public:
  std::vector<MeshPart> parts;

  // The shared one-part mesh of a primitive (the same object on every call).
  static std::shared_ptr<Mesh> Primitive(PrimitiveType type);
  // The number of material slots the mesh uses (the highest slot + 1; 0 when empty).
  size_t SlotCount() const;
};

// Gives a renderer on the same object its mesh.
class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  Component* CopyTo(GameObject& target) const override;
};

}  // namespace engine
