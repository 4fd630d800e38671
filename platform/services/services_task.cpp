#include "platform/services/services_task.hpp"

#include <exception>
#include <stdexcept>

namespace platform {
namespace {

// The completion source lives only in the operation's callback, so whoever owns the operation owns
// the wait: when the service drops a pending operation (its world is ending), the source goes with
// it and the awaiting task is dropped, frame and all.
engine::Task<void> CompletionOf(const std::shared_ptr<ServicesOperation>& operation) {
  engine::TaskCompletionSource<void> done;
  engine::Task<void> task = done.GetTask();
  operation->OnCompleted([done](engine::AsyncOperation& op) mutable {
    auto& services = static_cast<ServicesOperation&>(op);
    if (services.Failed()) done.TrySetException(services.Error());
    else done.TrySetResult();
  });
  return task;
}

}  // namespace

engine::Task<void> AwaitOperation(std::shared_ptr<ServicesOperation> operation) {
  if (!operation) throw std::invalid_argument("AwaitOperation needs an operation");
  engine::Task<void> completion = CompletionOf(operation);
  operation.reset();  // not kept by the waiting frame: see CompletionOf
  co_await std::move(completion);
}

}  // namespace platform
