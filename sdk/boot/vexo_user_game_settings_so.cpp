/*
 * Keeps on/off settings in step with the save file and reads their list from JSON. Loading a state
 * and changing one both go through SetState, so listeners hear of either.
 */
#include "sdk/boot/vexo_user_game_settings_so.hpp"

#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "platform/events/event_log.hpp"
#include "platform/savefile/save_file.hpp"

namespace vexo {

void VexoUserGameSetup::SetState(bool value) {
  state = value;
  platform::SaveFile::Save(Id, value);
  platform::EventLog::Write("usersettings", "SetupSaved", {{"id", Id}, {"state", value}});
  engine::Log::Info(fmt::format("{} set state {}", Name, value ? "True" : "False"));
  // Raised last, so a listener already finds the new value in the state and handed to the save
  // file.
  StateChange.Invoke(value);
}

void VexoUserGameSetup::InitSetup() { SetState(platform::SaveFile::Load(Id, true)); }

void VexoUserGameSetup::Read(const engine::JsonReader& r) {
  r.Field("Id", Id);
  r.Field("Name", Name);
  if (Id.empty()) r.Fail("a user setting needs an 'Id' (its key in the save file)");
}

void VexoUserGameSettingsSo::Read(const engine::JsonReader& r) {
  if (!r.Has("setups")) return;
  engine::JsonReader list = r.Member("setups");
  if (!list.Value().is_array()) list.FailExpected("array");
  // Filled aside and moved in at the end: an entry that throws leaves the previous setups
  // untouched.
  std::vector<std::shared_ptr<VexoUserGameSetup>> read;
  for (size_t i = 0; i < list.Value().size(); ++i) {
    auto setup = std::make_shared<VexoUserGameSetup>();
    list.Element(i).Read(*setup);
    read.push_back(std::move(setup));
  }
  setups = std::move(read);
}

}  // namespace vexo
