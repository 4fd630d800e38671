#pragma once
// The SDK's own per-frame update: components derived from VexoBehavior<T> that implement
// IVexoBehaviorUpdate are ticked once per frame by VexoEngineUpdateLoop, from one flat array.
#include <cstdint>
#include <type_traits>

#include "engine/core/world.hpp"

namespace vexo {

class IVexoBehavior {
 public:
  enum EngineUpdateType : int32_t { None = 0, Enabled = 1, Update = 2, LateFrameUpdate = 4, PhysicsStep = 8 };
  virtual ~IVexoBehavior() = default;
  virtual int32_t UuType() const = 0;
};

class IVexoBehaviorUpdate : public virtual IVexoBehavior {
 public:
  virtual void VexoUpdate() = 0;
};
// Declared for an after-frame and a physics-step tick; nothing drives them yet.
class IVexoBehaviorLateUpdate : public virtual IVexoBehavior {
 public:
  virtual void VexoLateUpdate() = 0;
};
class IVexoBehaviorFixedUpdate : public virtual IVexoBehavior {
 public:
  virtual void VexoFixedUpdate() = 0;
};

// The update loop's record of where a behaviour sits in its array, so that a destroyed behaviour's
// entry is emptied at once and a re-activated one reuses its entry.
class VexoBehaviorSlot {
 public:
  virtual ~VexoBehaviorSlot();

 protected:
  VexoBehaviorSlot() = default;
  VexoBehaviorSlot(const VexoBehaviorSlot&) = delete;
  VexoBehaviorSlot& operator=(const VexoBehaviorSlot&) = delete;

 private:
  friend class VexoEngineUpdateLoop;
  int _slot = -1;  // index in the update array, -1 when not listed
};

template <class T>
class VexoBehavior : public engine::Component, public VexoBehaviorSlot, public virtual IVexoBehavior {
 public:
  int32_t UuType() const override { return _uuType; }

 private:
  void OnActivated() final;
  void OnDeactivated() final;
  int32_t _uuType = IVexoBehavior::None;
};

}  // namespace vexo

#include "sdk/foundation/vexo_engine_update_loop.hpp"

namespace vexo {

template <class T>
void VexoBehavior<T>::OnActivated() {
  _uuType |= IVexoBehavior::Enabled;
  if constexpr (std::is_base_of_v<IVexoBehaviorUpdate, T>) _uuType |= IVexoBehavior::Update;
  if (_uuType & IVexoBehavior::Update) {
    if constexpr (std::is_base_of_v<IVexoBehaviorUpdate, T>)
      VexoEngineUpdateLoop::Add(static_cast<IVexoBehaviorUpdate*>(static_cast<T*>(this)), this);
  }
}

template <class T>
void VexoBehavior<T>::OnDeactivated() {
  _uuType &= ~IVexoBehavior::Enabled;
  if (_uuType & IVexoBehavior::Update) VexoEngineUpdateLoop::Remove();
}

// A test component that counts its ticks.
class VexoTestUpdate : public VexoBehavior<VexoTestUpdate>, public IVexoBehaviorUpdate {
 public:
  int i = 0;
  void VexoUpdate() override { ++i; }
  void Do() { ++i; }
};

}  // namespace vexo
