#pragma once
// The hook boundary: runs a callable and sends any exception to the log's exception channel.
#include <exception>
#include <utility>

#include "engine/log/log.hpp"

namespace engine {

// Returns false when the callable threw (the exception has been logged).
template <class F>
bool Guarded(F&& f) noexcept {
  try {
    std::forward<F>(f)();
    return true;
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::Exception(std::current_exception());
  }
  return false;
}

}  // namespace engine
