#pragma once
// A component that writes each hook it receives to a journal as "<name>.<Hook>".
#include <functional>
#include <string>

#include "engine/core/world.hpp"
#include "tests/support/engine_fixture.hpp"

namespace engine::testing {

class Recorder : public Component {
 public:
  Recorder(Journal& journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}
  std::function<void()> onFrame;    // extra work in OnFrameUpdate
  std::function<void()> onCreate;   // extra work in OnCreate
  std::function<void()> onStart;    // extra work in OnStart
  std::function<void()> onDeactivate;  // extra work in OnDeactivated
  std::function<void()> onDestroy;     // extra work in OnDestroyed

 protected:
  void OnCreate() override {
    Add("OnCreate");
    if (onCreate) onCreate();
  }
  void OnStart() override {
    Add("OnStart");
    if (onStart) onStart();
  }
  void OnActivated() override { Add("OnActivated"); }
  void OnDeactivated() override {
    Add("OnDeactivated");
    if (onDeactivate) onDeactivate();
  }
  void OnFrameUpdate() override {
    Add("OnFrameUpdate");
    if (onFrame) onFrame();
  }
  void OnLateFrameUpdate() override { Add("OnLateFrameUpdate"); }
  void OnPhysicsStep() override { Add("OnPhysicsStep"); }
  void OnDestroyed() override {
    Add("OnDestroyed");
    if (onDestroy) onDestroy();
  }
  void OnAppPause(bool paused) override { Add(paused ? "OnAppPause(true)" : "OnAppPause(false)"); }
  void OnAppQuit() override { Add("OnAppQuit"); }

 private:
  void Add(const char* hook) { _journal.Add(_tag + "." + hook); }
  Journal& _journal;
  std::string _tag;
};

}  // namespace engine::testing
