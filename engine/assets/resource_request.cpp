#include "engine/assets/resource_request.hpp"

#include <vector>

#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

// The world's pending requests; each completes in the scene phase of a frame after the one it was
// made in, in request order.
class ResourceRequestQueue final : public IWorldService {
 public:
  explicit ResourceRequestQueue(World& world) : _world(world) {
    _hook = world.AddPhaseHook(FramePhase::SceneOperations, [this] { RunDue(); });
  }
  ~ResourceRequestQueue() override { _world.RemovePhaseHook(_hook); }

  void Add(std::shared_ptr<ResourceRequest> request) { _pending.push_back({std::move(request), _world.Time().frameCount}); }

 private:
  struct Pending {
    std::shared_ptr<ResourceRequest> request;
    int frame;
  };
  void RunDue() {
    if (_pending.empty()) return;
    const int now = _world.Time().frameCount;
    std::vector<Pending> due;
    std::vector<Pending> later;
    for (auto& p : _pending) (p.frame < now ? due : later).push_back(std::move(p));
    _pending = std::move(later);  // requests made by completion callbacks go after these
    for (auto& p : due) p.request->Run();
  }

  World& _world;
  World::HookId _hook = 0;
  std::vector<Pending> _pending;
};

}  // namespace

void ResourceRequest::Run() {
  if (IsDone()) return;
  try {
    _asset = _load();
  } catch (...) {
    _error = std::current_exception();
    _asset = nullptr;
    Log::Exception(_error);
  }
  _load = nullptr;
  Complete();
}

std::shared_ptr<ResourceRequest> QueueResourceRequest(std::string name, ResourceRequest::LoadFn load) {
  auto request = std::make_shared<ResourceRequest>(std::move(name), std::move(load));
  World::Current().GetService<ResourceRequestQueue>().Add(request);
  return request;
}

}  // namespace engine
