#include "game/feedback/feedback_player.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

namespace {
void ReadVector(const engine::JsonReader& r, std::string_view key, engine::Vector3& out) {
  std::vector<float> v;
  if (!r.Field(key, v)) return;
  if (v.size() != 3) r.Member(key).Fail("expected [x, y, z]");
  out = {v[0], v[1], v[2]};
}
}  // namespace

void FeedbackStep::Read(const engine::JsonReader& r) {
  std::string name;
  if (r.Field("kind", name)) {
    if (name == "Scale") kind = Kind::Scale;
    else if (name == "Move") kind = Kind::Move;
    else if (name == "Fade") kind = Kind::Fade;
    else r.Member("kind").Fail("expected Scale, Move or Fade");
  }
  ReadVector(r, "from", from);
  ReadVector(r, "to", to);
  r.Field("delay", delay);
  r.Field("duration", duration);
  if (!(delay >= 0) || !(duration >= 0)) r.Fail("delay and duration must be at least 0");
  for (auto it = r.Value().begin(); it != r.Value().end(); ++it)
    if (it.key() != "kind" && it.key() != "from" && it.key() != "to" && it.key() != "delay" && it.key() != "duration")
      r.Member(it.key()).Fail("unknown field (kind, from, to, delay, duration)");
}

float FeedbackPlayer::TotalDuration() const {
  float total = 0;
  for (const auto& s : _steps) total = std::max(total, s.delay + s.duration);
  return total;
}

void FeedbackPlayer::Initialization() {
  _restPosition = GetTransform().LocalPosition();
  _restScale = GetTransform().LocalScale();
  _initialized = true;
}

void FeedbackPlayer::PlayFeedbacks() {
  if (!_initialized) Initialization();
  _elapsed = 0;
  _playing = true;
  Apply(0);
}

void FeedbackPlayer::StopFeedbacks() { _playing = false; }

void FeedbackPlayer::OnDeactivated() {
  CachedBehaviour::OnDeactivated();
  _playing = false;  // a pooled object put away mid-sequence starts afresh next time
}

void FeedbackPlayer::Tick() {
  if (!_playing) return;
  _elapsed += engine::Time::DeltaTime();
  // Frame times summed in float fall a hair short of a whole duration: within a microsecond is done.
  const bool done = _elapsed >= TotalDuration() - 1e-6f;
  Apply(done ? TotalDuration() : _elapsed);
  if (done) {
    _playing = false;
    Ended.Invoke();
  }
}

void FeedbackPlayer::Apply(float elapsed) {
  engine::Transform& t = GetTransform();
  engine::Text* text = GetComponent<engine::Text>();
  auto set = [&](FeedbackStep::Kind kind, engine::Vector3 v) {
    switch (kind) {
      case FeedbackStep::Kind::Scale: t.SetLocalScale(v); break;
      case FeedbackStep::Kind::Move: t.SetLocalPosition(_restPosition + v); break;
      case FeedbackStep::Kind::Fade:
        if (text != nullptr) {
          engine::Color c = text->GetColor();
          c.a = v.x;
          text->SetColor(c);
        }
        break;
    }
  };
  // Until the first step of a kind begins, the object holds that step's starting value (a replayed
  // fade that waits shows its text, not the end of the last play); then the steps that have begun
  // act in list order, a later one taking over from an earlier one.
  constexpr size_t kKinds = 3;
  std::array<const FeedbackStep*, kKinds> first{};
  std::array<bool, kKinds> begun{};
  for (const auto& s : _steps) {
    const auto k = static_cast<size_t>(s.kind);
    if (elapsed >= s.delay) begun[k] = true;
    if (first[k] == nullptr || s.delay < first[k]->delay) first[k] = &s;
  }
  for (size_t k = 0; k < kKinds; ++k)
    if (first[k] != nullptr && !begun[k]) set(first[k]->kind, first[k]->from);
  for (const auto& s : _steps) {
    if (elapsed < s.delay) continue;
    const float k = s.duration > 0 ? std::clamp((elapsed - s.delay) / s.duration, 0.0f, 1.0f) : 1.0f;
    set(s.kind, engine::Vector3::Lerp(s.from, s.to, k));
  }
}

}  // namespace game
