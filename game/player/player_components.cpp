/*
 * Registers the two shared enums by name, then the joystick and UUID components with their scene
 * fields.
 */
#include "game/player/player_components.hpp"

#include "game/player/joystick_virtual.hpp"
#include "game/player/paint_data.hpp"
#include "game/player/uuid.hpp"

namespace game {

void RegisterPlayerComponents(engine::ComponentRegistry& r) {
  // These pairs repeat the name table in paint_data.cpp, and the resource pairs below do the same,
  // so a new value has to be added in both places.
  r.RegisterEnum<ColorType>({{"Green", ColorType::Green}, {"Red", ColorType::Red}, {"Brown", ColorType::Brown},
                             {"Blue", ColorType::Blue}, {"Yellow", ColorType::Yellow}, {"Orange", ColorType::Orange},
                             {"Violet", ColorType::Violet}});
  r.RegisterEnum<ResourceType>({{"Strawberry", ResourceType::Strawberry}, {"Pumpkin", ResourceType::Pumpkin},
                                {"Corn", ResourceType::Corn}, {"Carrot", ResourceType::Carrot},
                                {"Apple", ResourceType::Apple}, {"Diamond", ResourceType::Diamond},
                                {"Blueberry", ResourceType::Blueberry}});
  // Both fields go through the checking setters, so a radius of 0 or a negative speed from a scene
  // throws std::invalid_argument there.
  r.Register<JoystickVirtual>("JoystickVirtual")
      .Field("_limitOffsetStickImage", &JoystickVirtual::SetLimitOffsetStickImage)
      .Field("_speedStickImage", &JoystickVirtual::SetSpeedStickImage);
  r.Register<UUID>("UUID").Field("m_UUID", &UUID::SetStoredId);
}

}  // namespace game
