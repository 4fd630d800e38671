#pragma once
// Awaiting the services' operations in a frame-loop task:
//   co_await platform::AwaitOperation(OnlineServices::Get().InitializeAsync());
// goes on on the main thread when the operation completes and rethrows its failure.
#include <memory>

#include "engine/task/task.hpp"
#include "platform/services/online_services.hpp"

namespace platform {

engine::Task<void> AwaitOperation(std::shared_ptr<ServicesOperation> operation);

}  // namespace platform
