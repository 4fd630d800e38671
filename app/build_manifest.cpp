#include "app/build_manifest.hpp"

namespace app {

engine::BuildManifest MakeBuildManifest() {
  engine::BuildManifest m;
  // The boot scene: the build's first scene.
  m.scenes.push_back({"Boot", "Assets/Scenes/Boot.scene", {}});
  return m;
}

}  // namespace app
