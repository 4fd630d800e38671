#pragma once
// The engine's authentication service, as far as the SDK uses it: is a player signed in, and anonymous
// sign-in (no account, no credentials). This is the vendor's shape only: `AuthenticationService::Get()`
// is the current world's service, the local backend (authentication_backend.hpp) unless another was
// installed first (`BackendSlot<AuthenticationService>::Of().Install(...)`).
//
// Contract every backend keeps: sign-in needs the online-services core initialized (otherwise its
// operation fails at once with ServicesInitializationError); it completes on the main thread, never
// inside the call; a failure is an AuthenticationError in the operation. The player id is never
// written to a log or a recording. Main thread only.
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/services/online_services.hpp"

namespace platform {

class AuthenticationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AuthenticationService {
 public:
  virtual ~AuthenticationService() = default;
  // The current world's service (made on first use: the local backend unless another was installed).
  static AuthenticationService& Get();
  // The current world's service if one was made; nullptr otherwise (or with no current world).
  static AuthenticationService* TryGet();

  virtual bool IsSignedIn() const = 0;
  // Signs in anonymously. A call while one is pending returns the pending operation; a call while
  // signed in returns a completed one.
  virtual std::shared_ptr<ServicesOperation> SignInAnonymouslyAsync() = 0;
  virtual void SignOut() = 0;
  // The signed-in player's id; empty while nobody is signed in.
  virtual const std::string& PlayerId() const = 0;
};

}  // namespace platform
