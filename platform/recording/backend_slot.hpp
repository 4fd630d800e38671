#pragma once
// Which backend the current world uses for one outside service. The SDK calls the service through its
// vendor-shaped interface (`IronSource::Get()`); the interface asks this slot, which makes the local
// backend on first use unless a different backend (a real vendor's) was installed first.
//
//   IronSource& IronSource::Get() { return BackendSlot<IronSource>::Of().GetOr<IronSourceBackend>(); }
//
// The backend lives as long as the world. Main thread only.
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/core/world.hpp"

namespace platform {

template <class Interface>
class BackendSlot final : public engine::IWorldService {
 public:
  explicit BackendSlot(engine::World& world) : _world(world) {}

  static BackendSlot& Of(engine::World& world) { return world.GetService<BackendSlot>(); }
  static BackendSlot& Of() { return Of(engine::World::Current()); }
  // The current world's backend if one was made or installed; nullptr otherwise, or with no current
  // world (hooks that unsubscribe also run while a world is torn down).
  static Interface* TryInstalled() {
    engine::World* world = engine::World::TryCurrent();
    if (world == nullptr) return nullptr;
    auto* slot = world->TryGetService<BackendSlot>();
    return slot ? slot->Installed() : nullptr;
  }

  // The installed backend, or a new Default(world) when none is.
  template <class Default>
  Interface& GetOr() {
    if (!_backend) _backend = std::make_unique<Default>(_world);
    return *_backend;
  }
  Interface* Installed() { return _backend.get(); }
  // Puts `backend` in place for the world's remaining life; refused once a backend was handed out, so
  // that no caller keeps talking to a replaced one.
  void Install(std::unique_ptr<Interface> backend) {
    if (_backend) throw std::logic_error("a backend is already in use for this service");
    _backend = std::move(backend);
  }

 private:
  engine::World& _world;
  std::unique_ptr<Interface> _backend;
};

}  // namespace platform
