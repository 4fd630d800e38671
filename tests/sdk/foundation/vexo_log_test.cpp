#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log/sinks.hpp"
#include "sdk/foundation/vexo_event_handle.hpp"
#include "sdk/foundation/vexo_log.hpp"

namespace vexo {
namespace {

class VexoLogTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetSinks({capture}); }
  void TearDown() override { engine::Log::ResetSinks(); }
  std::shared_ptr<engine::CaptureSink> capture = std::make_shared<engine::CaptureSink>();
};

TEST_F(VexoLogTest, ErrorLineIsTheSevenPiecesInOrder) {
  VexoLog::LogError("VexoGameSettings", "x");
  VexoLog::LogError("blue", "VexoGameSettings", "x");
  VexoLog::LogError("", "");
  VexoLog::LogError(nullptr, static_cast<const char*>(nullptr));
  VexoLog::LogError("[VexoLoader]: ", "m");  // the tag is inserted unchanged
  EXPECT_EQ(capture->Messages(engine::LogType::Error),
            (std::vector<std::string>{"<color=red>[VexoGameSettings] x</color>",
                                      "<color=blue>[VexoGameSettings] x</color>", "<color=red>[] </color>",
                                      "<color=red>[] </color>", "<color=red>[[VexoLoader]: ] m</color>"}));
}

TEST_F(VexoLogTest, InfoAndWarningWriteNothing) {
  VexoLog::Log("S", "m");
  VexoLog::Log("green", "S", "m");
  VexoLog::LogWarning("S", "m");
  VexoLog::LogWarning("yellow", "S", "m");
  EXPECT_TRUE(capture->Entries().empty());
}

TEST_F(VexoLogTest, ExceptionPassesTheOuterObjectUnchanged) {
  try {
    try {
      throw std::out_of_range("inner");
    } catch (...) {
      std::throw_with_nested(std::runtime_error("outer"));
    }
  } catch (const std::exception& e) {
    VexoLog::LogException(e);
  }
  auto entries = capture->Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].type, engine::LogType::Exception);
  EXPECT_NE(entries[0].message.find("outer"), std::string::npos);
  EXPECT_EQ(entries[0].message.find("inner"), std::string::npos);
}

TEST(VexoEventHandleTest, ListenersRunPersistentFirstAndTwiceWhenAddedTwice) {
  VexoEventHandleString handle;
  handle.Invoke("nobody listens");
  std::vector<std::string> calls;
  auto listener = [&](std::string v) { calls.push_back("rt:" + v); };
  auto first = handle.AddListener(listener);
  handle.AddListener(listener);
  handle.AddPersistentListener([&](std::string v) { calls.push_back("p:" + v); });
  handle.Invoke("a");
  handle.RemoveListener(first);
  handle.Invoke("b");
  EXPECT_EQ(calls, (std::vector<std::string>{"p:a", "rt:a", "rt:a", "p:b", "rt:b"}));
}

}  // namespace
}  // namespace vexo
