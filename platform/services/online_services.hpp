#pragma once
// The engine's online-services core, as the SDK sees it: started once, asynchronously, completing on
// the main thread a few frames later, or failing. This local backend behaves as the service does
// from our side; a test (or the build's settings) can make the start fail or take longer.
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/assets/json_reader.hpp"
#include "engine/core/async_operation.hpp"
#include "engine/core/world.hpp"
#include "platform/recording/local_backend.hpp"
#include "platform/recording/service_recorder.hpp"

namespace platform {

class ServicesInitializationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A start request: done on the main thread; `Error()` holds the failure, if any.
class ServicesOperation : public engine::AsyncOperation {
 public:
  std::exception_ptr Error() const { return _error; }
  bool Failed() const { return _error != nullptr; }
  void Fail(std::exception_ptr e) {
    _error = std::move(e);
    Complete();
  }

 private:
  std::exception_ptr _error;
};

struct OnlineServicesSettings {
  int delayFrames = 2;  // frames until the start completes
  bool fail = false;    // make the start fail
  std::string failMessage = "online services could not be reached";

  // {"delayFrames": 2, "fail": false, "failMessage": "..."}; a wrong field names the file and field.
  void Read(const engine::JsonReader& r);
};

inline constexpr const char* kOnlineServicesSource = "onlineservices";  // its recording and scenario section

enum class ServicesState { Uninitialized, Initializing, Initialized, Failed };

class OnlineServices final : public engine::IWorldService {
 public:
  explicit OnlineServices(engine::World& world);
  // The current world's services.
  static OnlineServices& Get();

  void Configure(OnlineServicesSettings settings) { _settings = std::move(settings); }
  // Starts the services; a second call while starting or started returns the same operation.
  // Main thread only.
  std::shared_ptr<ServicesOperation> InitializeAsync();
  ServicesState State() const { return _state; }
  int InitializeCalls() const { return _calls; }
  // Every start request and its outcome, as the event log gets them (source "onlineservices").
  const ServiceRecorder& Recording() const { return _recording; }

 private:
  void Tick();

  engine::World& _world;
  OnlineServicesSettings _settings;
  ServicesState _state = ServicesState::Uninitialized;
  std::shared_ptr<ServicesOperation> _operation;
  int _framesLeft = 0;
  int _calls = 0;
  ServiceRecorder _recording{kOnlineServicesSource};
  UpdateTick _tick{_world, [this] { Tick(); }};
};

}  // namespace platform
