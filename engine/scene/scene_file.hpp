#pragma once
// Scene and template files: JSON under the assets folder, read through the component registry.
// docs/scene-files.md describes the format for level designers.
//
//   Asset path of a scene (the build list)     file under the assets folder
//   "Assets/Scenes/Level01.scene"              scenes/Level01.json
//   "Assets/Vexo/Scenes/Intro.scene"           vexo/scenes/Intro.json
//   template "Player" (by name)                templates/Player.json
//   template "Zones/Tile"                      templates/Zones/Tile.json
// The "Assets/" root is dropped, folder names are lower-cased, and ".scene" becomes ".json". No path
// may leave the assets folder ("..", absolute paths and backslashes are refused).
//
// A file is read and checked completely before anything is built: a file that does not fit throws
// SceneFileError naming the file, the object's path and the field, and nothing is made. Building
// (a scene's load, a template's Instantiate) makes every object and component, applies the fields,
// and only then do the creation hooks run (OnCreate, OnActivated), as for a scene from the editor.
// Templates are read once per run and shared. Main thread only.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/prefab.hpp"
#include "engine/core/scene.hpp"
#include "engine/scene/component_registry.hpp"

namespace engine {

struct FileDocument;  // a checked file, ready to build (scene_file.cpp)

// A scene file read and checked; Build makes its objects in the scene being loaded.
class SceneDocument {
 public:
  explicit SceneDocument(std::shared_ptr<const FileDocument> doc) : _doc(std::move(doc)) {}
  const std::string& File() const;
  size_t RootCount() const;
  // Makes the root objects in the current creation target (the scene being loaded). A setter that
  // refuses a value throws SceneFileError; the objects made so far are destroyed first, with no hook
  // having run.
  void Build() const;

 private:
  std::shared_ptr<const FileDocument> _doc;
};

// The most objects one scene or template file may make, the objects of its templates included.
inline constexpr size_t kMaxSceneObjects = 250000;

class SceneFiles {
 public:
  // The assets folder; default Application::DataPath().
  static void SetAssetsRoot(std::filesystem::path root);  // empty = the default
  static std::filesystem::path AssetsRoot();

  // The file of a scene asset path (see the table at the top); SceneFileError when the path is not
  // of the form "Assets/.../<name>.scene" or would leave the assets folder.
  static std::filesystem::path SceneFilePath(std::string_view assetPath);
  static std::filesystem::path TemplateFilePath(std::string_view templateName);

  // Reads and checks a scene file (SceneFileError when it does not fit or does not exist).
  static SceneDocument ReadScene(std::string_view assetPath, const ComponentRegistry& registry = ComponentRegistry::Global());
  // A scene file's text, checked the same way (`fileName` names it in errors). For tests and tools.
  static SceneDocument ParseScene(std::string_view jsonText, std::string fileName,
                                  const ComponentRegistry& registry = ComponentRegistry::Global());

  // Forgets the templates read so far (the next use reads the file again). For tests.
  static void ClearTemplateCache();
};

// Templates by name, usable by Instantiate and the game's pools:
//   GameObject& player = Instantiate(Templates::Load("Player"), position, rotation);
class Templates {
 public:
  // The template of templates/<name>.json, read and checked on first use (SceneFileError otherwise).
  // The prefab's name is `name`; the file's root object becomes the instance's root.
  static Prefab Load(std::string_view name, const ComponentRegistry& registry = ComponentRegistry::Global());
};

}  // namespace engine
