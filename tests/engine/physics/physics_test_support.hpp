/*
 * Gives each collider a new object of its own, placed and put on its layer before the collider is
 * added, and returns a reference so that a test can go on to reshape, turn or mark it. A probe
 * added to such an object writes journal lines like "pad enter a", then runs the hook for that
 * callback if one is set.
 */
#pragma once
// Helpers of the physics tests: objects with one collider, and a component that writes every
// trigger callback it gets into a journal.
#include <functional>
#include <string>

#include "engine/physics/physics.hpp"
#include "tests/support/engine_fixture.hpp"

namespace engine::testing {

class TriggerProbe : public Component {
 public:
  TriggerProbe(Journal& j, std::string tag) : _j(j), _tag(std::move(tag)) {}
  std::function<void(Collider&)> onEntered, onStaying, onExited;

 protected:
  void OnTriggerEntered(Collider& o) override { Note("enter", o, onEntered); }
  void OnTriggerStaying(Collider& o) override { Note("stay", o, onStaying); }
  void OnTriggerExited(Collider& o) override { Note("exit", o, onExited); }

 private:
  void Note(const char* what, Collider& o, const std::function<void(Collider&)>& then) {
    _j.Add(_tag + " " + what + " " + o.GetGameObject().Name());
    // Hooks are optional, and calling an empty std::function would throw.
    if (then) then(o);
  }
  // Held by reference, so the journal must outlive the probe.
  Journal& _j;
  std::string _tag;
};

template <class C>
C& MakeCollider(const std::string& name, Vector3 position, int layer = 0) {
  auto& go = GameObject::Create(name);
  go.GetTransform().SetPosition(position);
  go.SetLayer(layer);
  return go.AddComponent<C>();
}

inline SphereCollider& MakeSphere(const std::string& name, Vector3 p, float r, int layer = 0) {
  auto& c = MakeCollider<SphereCollider>(name, p, layer);
  c.radius = r;
  return c;
}

inline BoxCollider& MakeBox(const std::string& name, Vector3 p, Vector3 size, int layer = 0) {
  auto& c = MakeCollider<BoxCollider>(name, p, layer);
  c.size = size;
  return c;
}

}  // namespace engine::testing
