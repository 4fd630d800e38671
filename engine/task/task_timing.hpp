#pragma once
// Where in the frame a task's continuation runs, and which clock a delay counts.
namespace engine {

// Where in the frame a continuation runs.
enum class Timing {
  Update,     // start of the update phase, before OnFrameUpdate
  FixedStep,  // each physics step, before OnPhysicsStep
  LateUpdate  // after OnLateFrameUpdate
};

enum class DelayType {
  Scaled,   // game time: stands still at time scale 0
  Unscaled  // real frame time, unaffected by the time scale
};

}  // namespace engine
