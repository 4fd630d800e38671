/*
 * Fills the shared player asset from JSON and keeps its identifier list in step with the save
 * file. RegisterPlayerContent makes the type and its icons known, then Read fills the colour and
 * icon tables that GetColor and GetSprite look up. Init merges the saved identifiers into the list
 * and sets aside text buffers, which AddIdObject uses up before it writes the whole list back.
 */
#include "game/player/player_data.hpp"

#include <algorithm>
#include <array>

#include "engine/assets/resources.hpp"
#include "game/player/joystick_virtual.hpp"
#include "game/player/uuid.hpp"
#include "platform/savefile/save_file.hpp"

namespace game {

void PlayerData::ColorData::Read(const engine::JsonReader& r) {
  r.Field("ColorType", ColorType);
  std::array<float, 4> colour{Color.r, Color.g, Color.b, Color.a};
  // Without a colour read from the file, the row keeps the one it had.
  if (r.Field("Color", colour)) Color = {colour[0], colour[1], colour[2], colour[3]};
}

void PlayerData::Read(const engine::JsonReader& r) {
  r.Field("_colorDatas", _colorDatas);
  r.Field("_sprites", _sprites);
  // The saved identifiers and the links are run-time only: a file cannot set them.
}

void PlayerData::Init(engine::Image& imagePaint, engine::Text& countPaint, JoystickVirtual& joystick) {
  _joystick = engine::Ref<JoystickVirtual>(&joystick);
  _imagePaint = engine::Ref<engine::Image>(&imagePaint);
  _roundCountPaint = engine::Ref<engine::Text>(&countPaint);

  const std::vector<std::string> saved = platform::SaveFile::Load(kSaveKey, std::vector<std::string>{});
  // With nothing held and 10 texts saved, this asks for 64 places, leaving at least 54 for
  // additions before the list has to grow.
  _IDsObject.reserve(std::max<size_t>(_IDsObject.size() + saved.size(), 64));  // a level's purchases fit
  for (const std::string& id : saved)
    if (std::find(_IDsObject.begin(), _IDsObject.end(), id) == _IDsObject.end()) _IDsObject.push_back(id);
  // So are their texts: an identifier added in play is written into room made here.
  const size_t room = _IDsObject.capacity() - _IDsObject.size();
  // A later Init on the same asset keeps the unused buffers, and the loop only tops them up to the
  // list's free places.
  _idRoom.reserve(room);
  while (_idRoom.size() < room) _idRoom.emplace_back().reserve(UUID::kIdLength);
}

engine::Color PlayerData::GetColor(ColorType type) const {
  for (const ColorData& row : _colorDatas)
    if (row.ColorType == type) return row.Color;
  return {0, 0, 0, 1};
}

int PlayerData::SwitchResource(ResourceType resourceType) {
  switch (resourceType) {
    case ResourceType::Strawberry: return 1;
    case ResourceType::Pumpkin: return 4;
    case ResourceType::Corn: return 3;
    case ResourceType::Carrot: return 2;
    case ResourceType::Apple: return 0;
    case ResourceType::Diamond: return 5;
    case ResourceType::Blueberry: return 6;
  }
  return 0;
}

std::shared_ptr<engine::Sprite> PlayerData::GetSprite(ResourceType resourceType) const {
  const auto index = static_cast<size_t>(SwitchResource(resourceType));
  // The check is for all seven icons, not just the one asked for, so a short list fails on the
  // first request of any kind.
  if (_sprites.size() < 7)
    throw std::out_of_range("PlayerData '" + name + "': _sprites holds " + std::to_string(_sprites.size()) +
                            " icons, needs 7 (icon " + std::to_string(index) + " asked)");
  return _sprites[index];
}

void PlayerData::AddIdObject(const std::string& id) {
  if (std::find(_IDsObject.begin(), _IDsObject.end(), id) != _IDsObject.end()) return;
  // Moving the buffer out and assigning into it reuses its memory. An identifier longer than the
  // reserved room, or one added when the buffers have run out, is copied in the ordinary way.
  if (!_idRoom.empty() && _idRoom.back().capacity() >= id.size()) {
    std::string text = std::move(_idRoom.back());
    _idRoom.pop_back();
    text.assign(id);
    _IDsObject.push_back(std::move(text));
  } else {
    _IDsObject.push_back(id);
  }
  platform::SaveFile::Save(kSaveKey, _IDsObject);
}

void PlayerData::ClearSaveIDs() {
  _IDsObject.clear();
  platform::SaveFile::Save(kSaveKey, _IDsObject);
}

bool PlayerData::IsMove() const { return _joystick->IsTouch(); }

// The order must match the numbers in SwitchResource: Carrot gives 2, the third name here.
const std::vector<std::string>& PlayerData::IconNames() {
  static const std::vector<std::string> names{"Game/Icons/Apple",  "Game/Icons/Strawberry", "Game/Icons/Carrot",
                                              "Game/Icons/Corn",   "Game/Icons/Pumpkin",    "Game/Icons/Diamond",
                                              "Game/Icons/Blueberry"};
  return names;
}

void RegisterPlayerContent() {
  engine::Resources::RegisterJsonType<PlayerData>("PlayerData");
  for (const std::string& icon : PlayerData::IconNames())
    engine::Resources::Register(icon, std::make_shared<engine::Sprite>(icon, 128, 128));
}

}  // namespace game
