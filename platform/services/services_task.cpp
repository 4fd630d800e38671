#include "platform/services/services_task.hpp"

#include <exception>
#include <stdexcept>

namespace platform {

engine::Task<void> AwaitOperation(std::shared_ptr<ServicesOperation> operation) {
  if (!operation) throw std::invalid_argument("AwaitOperation needs an operation");
  engine::TaskCompletionSource<void> done;
  operation->OnCompleted([done](engine::AsyncOperation&) mutable { done.TrySetResult(); });
  co_await done;
  if (operation->Failed()) std::rethrow_exception(operation->Error());
}

}  // namespace platform
