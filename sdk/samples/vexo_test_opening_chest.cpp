#include "sdk/samples/vexo_test_opening_chest.hpp"

#include "engine/app/random.hpp"
#include "engine/input/input.hpp"

namespace vexo {

void VexoTestOpeningChest::OnStart() { chestTest = std::make_unique<VexoOpeningChests>(content, prefab); }

void VexoTestOpeningChest::OnFrameUpdate() {
  if (engine::Input::GetKeyDown(engine::KeyCode::A)) AddTestChest();
}

void VexoTestOpeningChest::AddTestChest() {
  if (!chestTest || chests.empty()) return;
  int index = engine::Random::Range(0, static_cast<int>(chests.size()));
  chestTest->AddElement(chests[static_cast<size_t>(index)]);
}

}  // namespace vexo
