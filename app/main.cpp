#include "engine/log/log.hpp"

int main() {
  engine::Log::Info("vexo-farm");
  return 0;
}
