/*
 * Connects objects, components and scene handles to the current World. Changes to active and
 * enabled state are passed to the world instead of being stored here. A Scene holds only a handle
 * and looks its data up on each call, so a handle whose scene is not found gives empty results.
 */
#include "engine/core/game_object.hpp"

#include <mutex>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/world.hpp"

namespace engine {

GameObject& GameObject::Create(std::string name) { return World::Current().CreateGameObject(std::move(name)); }

namespace {
// Every tag ever set, each once; nodes never move, so an object keeps a pointer to its tag's text.
const std::string* InternTag(std::string tag) {
  static std::mutex guard;
  static std::unordered_set<std::string> tags{"Untagged"};
  std::lock_guard lock(guard);
  // The insert returns the existing element for a known tag, so equal tags share one address.
  // Nothing is erased, which keeps those pointers valid.
  return &*tags.insert(std::move(tag)).first;
}
const std::string* Untagged() {
  // Looked up once, so creating further objects takes neither the tag lock nor a hash lookup.
  static const std::string* const untagged = InternTag("Untagged");
  return untagged;
}
}  // namespace

GameObject::GameObject(std::string name) : _name(std::move(name)), _tag(Untagged()) {}
void GameObject::SetTag(std::string tag) { _tag = InternTag(std::move(tag)); }
GameObject::~GameObject() = default;

Scene GameObject::GetScene() const { return Scene(_sceneHandle); }

void GameObject::SetActive(bool active) { World::Current().SetObjectActive(*this, active); }

void GameObject::SetLayer(int layer) {
  // Checked before the store, so a refused value leaves the old layer in place.
  if (layer < 0 || layer > 31) throw std::out_of_range("layer must be 0..31, got " + std::to_string(layer));
  _layer = layer;
}

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t frameHooks) {
  // The reference is taken before the move empties the pointer; it stays good because the
  // component itself does not move.
  Component& c = *component;
  c._gameObject = this;
  c._frameHooks = frameHooks;
  _components.push_back(std::move(component));
  // Comes last, so the world receives a component that already has its owner, its hook bits and a
  // place in the object's list.
  World::Current().RegisterComponent(c);
}

Component::~Component() = default;

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }
const std::string& Component::Name() const { return _gameObject->Name(); }
void Component::SetEnabled(bool enabled) { World::Current().SetComponentEnabled(*this, enabled); }

void ComponentHooks::TriggerEntered(Component& c, Collider& other) {
  // The guard keeps an exception from one component's hook out of the caller, which can go on to
  // the next contact.
  Guarded([&] { c.OnTriggerEntered(other); });
}
void ComponentHooks::TriggerStaying(Component& c, Collider& other) {
  Guarded([&] { c.OnTriggerStaying(other); });
}
void ComponentHooks::TriggerExited(Component& c, Collider& other) {
  Guarded([&] { c.OnTriggerExited(other); });
}

// ---- Scene handle ----

namespace {
// Name and Path return references, so their fallback must outlive the call.
const std::string kEmpty;
}

bool Scene::IsValid() const {
  // The handle may be asked when there is no world; it then counts as invalid.
  World* w = World::TryCurrent();
  return w != nullptr && _handle != 0 && w->FindScene(_handle) != nullptr;
}
bool Scene::IsLoaded() const {
  World* w = World::TryCurrent();
  const SceneData* s = w == nullptr ? nullptr : w->FindScene(_handle);
  return s != nullptr && s->loaded;
}
const std::string& Scene::Name() const {
  World* w = World::TryCurrent();
  const SceneData* s = w == nullptr ? nullptr : w->FindScene(_handle);
  // The reference points into the world's scene record, so copy the text if it must outlast that
  // scene.
  return s != nullptr ? s->name : kEmpty;
}
const std::string& Scene::Path() const {
  World* w = World::TryCurrent();
  const SceneData* s = w == nullptr ? nullptr : w->FindScene(_handle);
  return s != nullptr ? s->path : kEmpty;
}
int Scene::BuildIndex() const {
  World* w = World::TryCurrent();
  const SceneData* s = w == nullptr ? nullptr : w->FindScene(_handle);
  // -1 also stands for a scene that is not found.
  return s != nullptr ? s->buildIndex : -1;
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  World* w = World::TryCurrent();
  const SceneData* s = w == nullptr ? nullptr : w->FindScene(_handle);
  // The caller gets its own list, so adding or removing roots while walking it does not disturb
  // the loop; the objects themselves are not kept alive.
  return s != nullptr ? s->roots : std::vector<GameObject*>{};
}
// Copies the whole root list to count it, so keep the result rather than calling this in a loop.
size_t Scene::RootCount() const { return GetRootGameObjects().size(); }

}  // namespace engine
