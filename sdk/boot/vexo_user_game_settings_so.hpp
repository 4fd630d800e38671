#pragma once
// The game's on/off user settings: the data asset "VexoUserGameSettings" lists them, each with its key
// in the save file (`Id`), the name shown in its row (`Name`) and the event raised with every new state
// (`StateChange`, whose listeners the build wires in code). The state itself is run-time only; it is
// saved under `Id` (on when nothing is saved).
//
// assets/resources/VexoUserGameSettings.json:
//   {"setups": [{"Id": "vexo.settings.music", "Name": "Music"}]}
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/json_reader.hpp"
#include "sdk/foundation/vexo_event_handle.hpp"

namespace vexo {

class VexoUserGameSetup {
 public:
  std::string Id;    // key in the save file
  std::string Name;  // shown in the row and in the log line
  bool state = false;
  VexoEventHandleBool StateChange;

  bool State() const { return state; }
  // The write of State, and the listener target a row binds to its toggle. Every write, also of the
  // same value: store, save under Id ("usersettings" SetupSaved {id, state} in the run's event log),
  // the info line "<Name> set state True|False", raise StateChange.
  void SetState(bool states);
  // State = the value saved under Id, or true when none is saved.
  void InitSetup();

  void Read(const engine::JsonReader& r);
};

class VexoUserGameSettingsSo : public engine::Asset {
 public:
  static constexpr const char* ResourceName = "VexoUserGameSettings";

  // In list order: the order of loading and of the rows. Shared, so a row keeps its setting.
  std::vector<std::shared_ptr<VexoUserGameSetup>> setups;

  void Read(const engine::JsonReader& r);
};

}  // namespace vexo
