#pragma once
// A component of a pooled object that wants to know when PoolManager hands it out and takes it back.
namespace game {

class IPool {
 public:
  virtual ~IPool() = default;
  // The engine's creation hook of the implementing component (declared here so that the interface
  // names every step of a pooled object's life).
  virtual void OnCreate() = 0;
  // Called by PoolManager::GetPool after the object has been made or reactivated and placed.
  virtual void OnSpawn() = 0;
  // Called by PoolManager::SetPool before the object is deactivated.
  virtual void OnDespawn() = 0;
};

}  // namespace game
