#pragma once
// The tick interfaces that UpdateManager drives. A CachedBehaviour that implements one is ticked while
// it is active and enabled.
namespace game {

// Once per rendered frame (the frame-update hook of UpdateManager).
class ITick {
 public:
  virtual ~ITick() = default;
  virtual void Tick() = 0;
};

// Once per physics step.
class ITickFixed {
 public:
  virtual ~ITickFixed() = default;
  virtual void TickFixed() = 0;
};

// Once per frame, after every Tick (the late-frame hook).
class ITickLate {
 public:
  virtual ~ITickLate() = default;
  virtual void TickLate() = 0;
};

}  // namespace game
