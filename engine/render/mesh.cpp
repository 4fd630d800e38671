/*
 * Maps primitive types to names and back through one table, and builds the shared one-part mesh of
 * each primitive on first request. A mesh's slot count is worked out from its parts on each call.
 */
#include "engine/render/mesh.hpp"

#include <array>
#include <utility>

#include "engine/core/game_object.hpp"

namespace engine {
namespace {

constexpr std::array<std::pair<PrimitiveType, std::string_view>, 7> kNames{{
    {PrimitiveType::Box, "Box"},
    {PrimitiveType::Sphere, "Sphere"},
    {PrimitiveType::Cylinder, "Cylinder"},
    {PrimitiveType::Capsule, "Capsule"},
    {PrimitiveType::Cone, "Cone"},
    {PrimitiveType::Plane, "Plane"},
    {PrimitiveType::Quad, "Quad"},
}};

}  // namespace

bool TryParsePrimitiveType(std::string_view name, PrimitiveType& out) {
  // The match is exact, including case, and the output stays untouched when nothing matches.
  for (const auto& [type, text] : kNames)
    if (text == name) {
      out = type;
      return true;
    }
  return false;
}

std::string_view PrimitiveTypeName(PrimitiveType type) {
  for (const auto& [t, text] : kNames)
    if (t == type) return text;
  return "?";
}

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
  static std::array<std::shared_ptr<Mesh>, kNames.size()> meshes;
  // The enum's value is the index, and the name table sets the array's size, so a new enumerator
  // needs a table entry or the index runs past the end.
  auto& mesh = meshes[static_cast<size_t>(type)];
  if (!mesh) {
    mesh = std::make_shared<Mesh>();
    mesh->name = std::string(PrimitiveTypeName(type));
    mesh->parts.push_back(MeshPart{.shape = type});
  }
  return mesh;
}

Component* MeshFilter::CopyTo(GameObject& target) const {
  auto& copy = target.AddComponent<MeshFilter>();
  // Both filters then point to the same mesh, so a change to its parts shows in both.
  copy.sharedMesh = sharedMesh;
  return &copy;
}

size_t Mesh::SlotCount() const {
  size_t n = 0;
  // Unused slots below the highest still count: parts in slots 0 and 2 give 3.
  for (const auto& p : parts) n = std::max(n, p.slot + 1);
  return n;
}

}  // namespace engine
