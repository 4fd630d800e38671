#include "engine/core/object.hpp"

#include <atomic>
#include <utility>

#include "engine/core/object_storage.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {
std::atomic<uint64_t> gNextInstanceId{1};
}

// The life token lies in the object storage beside the objects made with it.
Object::Object()
    : _life(std::allocate_shared<detail::Life>(detail::ObjectAllocator<detail::Life>())), _instanceId(gNextInstanceId++) {}
Object::Object(std::shared_ptr<detail::Life> life) : _life(std::move(life)), _instanceId(gNextInstanceId++) {}
Object::~Object() { _life->alive = false; }

void ThrowMissingReference(const char* typeName) {
  throw MissingReferenceError("The object of type '" + DemangleTypeName(typeName) +
                              "' has been destroyed or was never assigned, but it is still being accessed.");
}

}  // namespace engine
