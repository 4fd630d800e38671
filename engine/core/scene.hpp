#pragma once
// A handle to a loaded scene: a value that stays safe to copy and compare after the scene is gone.
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene() = default;
  explicit Scene(int handle) : _handle(handle) {}

  int Handle() const { return _handle; }
  bool IsValid() const;   // refers to a scene that exists (loading or loaded)
  bool IsLoaded() const;  // its load has completed and it has not been unloaded
  const std::string& Name() const;  // empty when invalid
  const std::string& Path() const;  // asset path, e.g. "Assets/Scenes/Level01.scene"
  int BuildIndex() const;           // -1 when not from the build list
  std::vector<GameObject*> GetRootGameObjects() const;
  size_t RootCount() const;

  friend bool operator==(const Scene&, const Scene&) = default;

 private:
  int _handle = 0;
};

}  // namespace engine
