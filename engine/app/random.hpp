#pragma once
// The process-wide random generator: PCG32 (XSH-RR), so a seed gives the same sequence on every
// platform and library. Starts from seed 0 until InitState is called. Safe from any thread.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  static float Value();                      // [0, 1], both ends included
  static float Range(float min, float max);  // [min, max], both ends included (order of ends does not matter)
  static int Range(int min, int max);        // [min, max): upper end excluded; min when max <= min
  static uint32_t NextUInt();                // the raw 32-bit draw
};

}  // namespace engine
