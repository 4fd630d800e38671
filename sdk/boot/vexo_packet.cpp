#include "sdk/boot/vexo_packet.hpp"

#include <fmt/format.h>

#include <chrono>

#include "engine/log/log.hpp"
#include "sdk/foundation/vexo_sound_switches.hpp"

namespace vexo {

void VexoPacket::SetProgress(float value) {
  _progress = value;
  if (handleProgress.ListenerCount() > 0) handleProgress.Invoke(fmt::format("{}... {}%", namePacket, value));
  if (_progress >= 100) SetLoaded(true);
}

void VexoPacketLoader::Read(const engine::JsonReader& r) {
  r.Field("timeDelayMs", timeDelayMs);
  r.Field("enabledFeedback", enabledFeedback);
  r.Field("soundFeedback", soundFeedback);
  int haptic = static_cast<int>(hapticTypes);
  if (r.Field("hapticTypes", haptic)) {
    if (haptic < 0 || haptic > static_cast<int>(platform::HapticPattern::SoftImpact))
      throw engine::AssetFormatError(r.File(), r.Path().empty() ? "hapticTypes" : r.Path() + ".hapticTypes",
                                     "expected a haptic preset 0..4");
    hapticTypes = static_cast<platform::HapticPattern>(haptic);
  }
  if (r.Field("packets", packets)) {
    // Every entry is run by the loader's body: an empty one is refused here, where its place is known.
    for (size_t i = 0; i < packets.size(); ++i)
      if (!packets[i]) r.Member("packets").Element(i).Fail("expected a packet, got null");
  }
}

void VexoPacketLoader::LoadPacket() {
  engine::Log::Info("Start Loaded Pack");
  Loader();
}

void VexoPacketLoader::Loader() {
  UpdateState("Проверка обновлений...");
  // The body keeps a loader that is owned by a shared pointer alive; one that is not is kept by its owner.
  std::shared_ptr<VexoPacketLoader> self = weak_from_this().lock();
  if (!self) self = std::shared_ptr<VexoPacketLoader>(this, [](VexoPacketLoader*) {});
  Body(std::move(self)).Forget();
}

void VexoPacketLoader::UpdateState(const std::string& state) {
  if (handleGlobalProgressState.ListenerCount() > 0) handleGlobalProgressState.Invoke(state);
}

void VexoPacketLoader::UserFeedback() {
  // The user's vibration switch holds for the SDK's own haptic as for every haptic of the game.
  if (enabledFeedback && VexoSoundSwitches::OnVibration) platform::Haptics::Play(hapticTypes);
}

engine::Task<void> VexoPacketLoader::Body(std::shared_ptr<VexoPacketLoader> self) {
  co_await engine::SwitchToThreadPool();
  const auto delay = std::chrono::milliseconds(self->timeDelayMs);
  co_await engine::Delay(delay);  // from here on: the main thread
  if (self->packets.empty()) {
    self->UpdateState("Актуальная версия клиента!");
    self->UserFeedback();
  } else {
    for (auto& packet : self->packets) {
      packet->handleProgress.AddListener([loader = self.get()](std::string text) { loader->UpdateState(text); });
      co_await packet->Load();
      packet->handleProgress.RemoveAllListeners();
    }
    self->UserFeedback();
    self->UpdateState("Загрузка завершена!");
  }
  co_await engine::Delay(delay);
  if (self->allPacketLoaded.ListenerCount() > 0) self->allPacketLoaded.Invoke();
}

}  // namespace vexo
