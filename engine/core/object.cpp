#include "engine/core/object.hpp"

#include <atomic>

#include "engine/log/log.hpp"

namespace engine {
namespace {
std::atomic<uint64_t> gNextInstanceId{1};
}

Object::Object() : _life(std::make_shared<detail::Life>()), _instanceId(gNextInstanceId++) {}
Object::~Object() { _life->alive = false; }

void ThrowMissingReference(const char* typeName) {
  throw MissingReferenceError("The object of type '" + DemangleTypeName(typeName) +
                              "' has been destroyed or was never assigned, but it is still being accessed.");
}

}  // namespace engine
