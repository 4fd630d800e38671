#pragma once
// GameState: a level scene's controller. At creation it renews the sound recycler, hands the player
// data the HUD's flask display and the joystick, shows the HUD, takes the player from the pool at the
// origin and sets it up, and points every virtual camera at it (the follow view at priority 11). At
// start it reads the level number, asks for the store review from level 3 on, loops the ambient
// sound, reports LevelStart and fills the flask with the start colour.
//   CamLiftUp(t)     the lifted view goes to 13 for t seconds, then to 9
//   LevelCompleted   the HUD gives way to the level-complete screen, "<n> lvl"; the feedbacks on the
//                    screen (FeedbackPlayer, its appearance) play
// The screen's button (LevelCompleted()) clears the level's saved ids, reports LevelComplete and loads
// the next level, once per level: a second tap does nothing. The HUD's settings button opens the
// default settings window. Events: game / CameraLive {camera, priority}, LevelCompleted {level}.
// Main thread only.
#include <array>
#include <memory>
#include <optional>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/prefab.hpp"
#include "engine/render/virtual_camera.hpp"
#include "engine/routine/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/core/cached_behaviour.hpp"
#include "game/core/signal_manager.hpp"
#include "game/core/signals.hpp"
#include "game/player/joystick_virtual.hpp"
#include "game/player/paint_data.hpp"
#include "game/player/player_data.hpp"
#include "game/production/score_manager.hpp"

namespace game {

class PlayerController;

class GameState : public CachedBehaviour, public ISignal<CamLiftUp>, public ISignal<LevelCompleted> {
 public:
  static constexpr int kMainPriority = 11;
  static constexpr int kLiftStep = 2;

  void ExecutionSignal(CamLiftUp arg) override;
  void ExecutionSignal(LevelCompleted arg) override;
  // The level-complete screen's button.
  void LevelCompleted();
  // The HUD's settings button: the default settings window's OpenWindowSettings.
  void OpenSettings();

  int NumberLevel() const { return _numberLevel; }
  bool IsLevelCompleteShown() const { return _completeShown; }
  bool IsLevelCompleteAccepted() const { return _completeAccepted; }
  PlayerController* Player() const;

  // Editor values (set before the component is added, or the creation hook has nothing to set up).
  std::shared_ptr<PlayerData> _data;
  ColorType _startColor = ColorType::Green;
  std::optional<engine::Prefab> _player;
  engine::Ref<engine::Image> _imagePaint;
  engine::Ref<engine::Text> _roundCountPaint;
  engine::Ref<engine::Text> _tmpNumberLevel;
  engine::Ref<JoystickVirtual> _joystick;
  engine::Ref<ScoreManager> _scoreManager;
  std::array<engine::Ref<engine::VirtualCamera>, 2> _virtualCamera;  // follow view, lifted view
  std::shared_ptr<engine::AudioClip> _ambient;
  engine::Ref<engine::GameObject> _canvasUI;
  engine::Ref<engine::GameObject> _canvasLevelCompleted;
  engine::Ref<engine::Button> _buttonLevelCompleted;  // wired to LevelCompleted()
  engine::Ref<engine::Button> _buttonSettings;        // wired to OpenSettings()

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  static engine::Routine Lift(engine::Ref<GameState> self, float seconds);

  engine::Ref<PlayerController> _playerController;
  int _numberLevel = 1;
  bool _completeShown = false;
  bool _completeAccepted = false;
  engine::Ref<engine::CameraBrain> _brain;
  engine::SubscriptionId _liveId = 0;
};

}  // namespace game
