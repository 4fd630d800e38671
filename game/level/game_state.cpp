/*
 * Runs one level scene from creation to the request for the next level. OnCreate wires data, HUD,
 * pooled player and cameras from the editor values; OnStart builds on that, filling the flask the
 * data now holds; the two signals then drive the lifted view and the completion screen. Completion
 * passes two flags in order: the signal sets _completeShown, and the button, which does nothing
 * before that, sets _completeAccepted and hands over to GameLoader.
 */
#include "game/level/game_state.hpp"

#include <stdexcept>

#include "engine/assets/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "game/character/player_controller.hpp"
#include "game/core/game_events.hpp"
#include "game/core/pool_manager.hpp"
#include "game/core/sound_manager.hpp"
#include "game/feedback/feedback_player.hpp"
#include "game/flow/game_loader.hpp"
#include "sdk/analytics/vexo_analytics_game.hpp"
#include "sdk/engage/vexo_app_review_google_play.hpp"
#include "sdk/ui/vexo_default_ux_settings.hpp"

namespace game {

namespace {

void PlayFeedbacks(engine::Transform& t) {
  for (FeedbackPlayer* feedback : t.GetGameObject().GetComponents<FeedbackPlayer>()) feedback->PlayFeedbacks();
  for (size_t i = 0; i < t.ChildCount(); ++i) PlayFeedbacks(t.GetChild(i));
}

}  // namespace

PlayerController* GameState::Player() const { return _playerController.TryGet(); }

void GameState::OnCreate() {
  SoundManager::Instance()->Init();
  if (_data == nullptr) throw std::logic_error("GameState '" + GetGameObject().Name() + "': no player data");
  // Image, text, joystick and score manager are dereferenced without a test, so they must be set;
  // canvases, cameras and buttons go through TryGet and may be absent.
  _data->Init(*_imagePaint, *_roundCountPaint, *_joystick);
  if (auto* ui = _canvasUI.TryGet()) ui->SetActive(true);
  if (auto* complete = _canvasLevelCompleted.TryGet()) complete->SetActive(false);
  if (_player) {
    engine::GameObject& player = PoolManager::GetPool(*_player, engine::Vector3{0, 0, 0});
    auto* controller = player.GetComponent<PlayerController>();
    if (controller == nullptr) throw std::logic_error("GameState: player template '" + _player->name + "' has no PlayerController");
    controller->Init(*_joystick, *_scoreManager, _data);
    // Kept after Init has returned, so Player() does not hand out a controller whose set-up
    // failed.
    _playerController = controller;
    for (auto& camera : _virtualCamera)
      if (auto* c = camera.TryGet()) c->SetFollow(&player.GetTransform());
  }
  if (auto* follow = _virtualCamera[0].TryGet()) follow->SetPriority(kMainPriority);
  if (auto* button = _buttonLevelCompleted.TryGet()) button->onClick.Subscribe([this] { LevelCompleted(); });
  if (auto* button = _buttonSettings.TryGet()) button->onClick.Subscribe([this] { OpenSettings(); });
}

void GameState::OnDestroyed() {
  // Brain and id are set together in OnStart, so an object destroyed before its start phase finds
  // no brain here and skips the call.
  if (auto* brain = _brain.TryGet()) brain->liveCameraChanged.Unsubscribe(_liveId);
}

void GameState::OnStart() {
  // The brain's first late update comes after this start phase, so the first live view is seen.
  if (engine::Camera* main = engine::Camera::Main())
    if (auto* brain = main->GetComponent<engine::CameraBrain>()) {
      _brain = brain;
      _liveId = brain->liveCameraChanged.Subscribe([](engine::VirtualCamera& live) {
        GameEvents::WritePlain("CameraLive", {{"camera", live.GetGameObject().Name()}, {"priority", live.Priority()}});
      });
    }
  if (GameLoader* loader = GameLoader::Instance()) _numberLevel = loader->CurrentUserGameLevel();
  if (_numberLevel > 2)
    if (auto* review = vexo::VexoAppReviewGooglePlay::Instance()) review->Review();
  if (_ambient != nullptr) SoundManager::PlaySound(_ambient, true);
  vexo::VexoAnalyticsGame::LevelStart(_numberLevel, 1);
  FlaskController& flask = _data->Flask();
  flask.SetPaint(_startColor, flask.Paint().MaxPaint);
}

void GameState::ExecutionSignal(CamLiftUp arg) { engine::StartRoutine(*this, Lift(engine::Ref<GameState>(this), arg.Timer)); }

// The Ref and both cameras are held by value in the routine's frame. After the wait it uses the
// camera copies and not self, so lowering the view does not depend on this GameState still being
// there.
engine::Routine GameState::Lift(engine::Ref<GameState> self, float seconds) {
  auto main = self->_virtualCamera[0];
  auto lifted = self->_virtualCamera[1];
  if (lifted && main) lifted->SetPriority(main->Priority() + kLiftStep);
  co_yield engine::WaitForSeconds{seconds};
  if (lifted && main) lifted->SetPriority(main->Priority() - kLiftStep);
}

// The type is qualified because inside the class the plain name LevelCompleted means the button's
// method.
void GameState::ExecutionSignal(game::LevelCompleted) {
  if (auto* ui = _canvasUI.TryGet()) ui->SetActive(false);
  if (auto* complete = _canvasLevelCompleted.TryGet()) {
    complete->SetActive(true);
    // The screen's own appearance: every feedback on it plays as it shows.
    PlayFeedbacks(complete->GetTransform());
  }
  if (auto* text = _tmpNumberLevel.TryGet()) text->SetText(std::to_string(_numberLevel) + " lvl");
  _completeShown = true;
  GameEvents::WritePlain("LevelCompleted", {{"level", _numberLevel}});
}

void GameState::LevelCompleted() {
  // One completion per level: a double tap must not skip the next level.
  if (_completeAccepted || !_completeShown) return;
  _completeAccepted = true;
  _data->ClearSaveIDs();
  // _numberLevel is the copy read in OnStart, so the report names the finished level whatever the
  // loader's number becomes in the next step.
  vexo::VexoAnalyticsGame::LevelComplete(_numberLevel, 1);
  if (GameLoader* loader = GameLoader::Instance()) loader->LoadNexLevel();
}

void GameState::OpenSettings() {
  auto settings = engine::Resources::Load<vexo::VexoDefaultUxSettings>(vexo::VexoDefaultUxSettings::ResourceName);
  if (settings == nullptr) throw std::logic_error("GameState: no default settings window (VexoDefaultUxSettings)");
  settings->OpenWindowSettings();
}

}  // namespace game
